#include "app/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "app/action_binding.h"
#include "app/artwork.h"
#include "app/database_dialog.h"
#include "app/message_boxes.h"

namespace velotrap::app {
namespace {

constexpr QSize kClientSize(677, 432);

// The window's font: "MS Sans Serif" of 11 pixels where it exists, otherwise the nearest sans
// serif face of the system, in the order of how closely their widths match.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* GlyphButton(QWidget* parent, const char* name, const QString& picture, int left,
                         int top) {
    auto* button = Place(new QPushButton(parent), name, left, top, 26, 25);
    button->setIcon(ArtworkIcon(picture));
    button->setIconSize(kIconSize);
    return button;
}

}  // namespace

TfrmMain::TfrmMain(MainWindowSetup setup)
    : state_(std::move(setup.programFolder)),
      handlers_(std::move(setup.handlers)),
      fileChooser_(ChooseDatabaseFile) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(kClientSize);
    ImageList1 = CategoryIcons();
    setWindowIcon(ImageList1[0]);

    CreateActions();
    CreateControls();
    SetTabOrder();
    state_.GetSummary().SetChangedHandler([this] { lvSummary->ShowSummary(); });

    if (const QScreen* desktop = screen()) {
        move(desktop->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // The controls go first, while the working state that they show still exists.
    state_.GetSummary().SetChangedHandler({});
    delete takeCentralWidget();
}

void TfrmMain::CreateActions() {
    actLoadSpeedCam = new QAction(QStringLiteral("Load SpeedCam.txt"), this);
    actSaveCSV = new QAction(QStringLiteral("Save CSV files"), this);
    actAdd2SpeedCam = new QAction(QStringLiteral("Add  to SpeedCam"), this);
    actLoadPrepare = new QAction(this);
    actCheckUpdate = new QAction(this);
    actInternet = new QAction(this);
    actInternet->setToolTip(QStringLiteral("Настройки подключения"));
    actReadConfig = new QAction(this);
    const std::pair<QAction*, const char*> names[] = {
        {actLoadSpeedCam, "actLoadSpeedCam"}, {actSaveCSV, "actSaveCSV"},
        {actAdd2SpeedCam, "actAdd2SpeedCam"}, {actLoadPrepare, "actLoadPrepare"},
        {actCheckUpdate, "actCheckUpdate"},   {actInternet, "actInternet"},
        {actReadConfig, "actReadConfig"},
    };
    for (const auto& [action, name] : names) {
        action->setObjectName(QString::fromLatin1(name));
    }

    Connect(actLoadSpeedCam, [this] { actLoadSpeedCamExecute(); });
    Connect(actSaveCSV, [this] { actSaveCSVExecute(); });
    Connect(actAdd2SpeedCam, [this] { actAdd2SpeedCamExecute(); });
    Connect(actLoadPrepare, [this] { actLoadPrepareExecute(); });
    const std::pair<QAction*, std::function<void(TfrmMain&)>*> shellActions[] = {
        {actReadConfig, &handlers_.readConfig},
        {actCheckUpdate, &handlers_.checkUpdate},
        {actInternet, &handlers_.internet},
    };
    for (const auto& [action, handler] : shellActions) {
        if (*handler) {
            Connect(action, [this, handler] { (*handler)(*this); });
        } else {
            action->setEnabled(false);
        }
    }
}

void TfrmMain::Connect(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { RunAction(handler); });
}

void TfrmMain::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    setCentralWidget(client);

    Label1 = Place(new QLabel(QStringLiteral("Status"), client), "Label1", 5, 5, 30, 13);
    // A label is as wide as its text, which in a wider face than the original needs more room.
    Label1->resize(std::max(30, Label1->fontMetrics().horizontalAdvance(Label1->text())), 13);
    Label2 = Place(new QLabel(QStringLiteral("Free software by the Velotrap authors"), client),
                   "Label2", 434, 4, 235, 13);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont noticeFont = font();
    noticeFont.setBold(true);
    Label2->setFont(noticeFont);
    QPalette noticePalette = Label2->palette();
    noticePalette.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(noticePalette);

    lvSummary = Place(new SummaryView(state_.GetSummary(), client), "lvSummary", 5, 20, 666, 251);

    lbError = Place(new RejectedLinesBox(client), "lbError", 5, 275, 441, 151);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(actAdd2SpeedCam);
    lbError->SetPopupMenu(PopupMenu1,
                          [this](std::optional<QPoint> point) { lbErrorContextPopup(point); });

    BitBtn3 = GlyphButton(client, "BitBtn3", QStringLiteral("buttons/tick.svg"), 450, 275);
    BitBtn3->setDefault(true);
    BindButton(BitBtn3, actAdd2SpeedCam);
    BitBtn4 = GlyphButton(client, "BitBtn4", QStringLiteral("buttons/connection.svg"), 450, 401);
    BitBtn4->setToolTip(actInternet->toolTip());
    BindButton(BitBtn4, actInternet);

    rgComment = Place(new QGroupBox(QStringLiteral("Comment in files"), client), "rgComment", 480,
                      275, 191, 36);
    rgCommentRussian = Place(new QRadioButton(QStringLiteral("Russian"), rgComment),
                             "rgCommentRussian", 8, 18, 84, 16);
    rgCommentTranslit = Place(new QRadioButton(QStringLiteral("Translit"), rgComment),
                              "rgCommentTranslit", 99, 18, 84, 16);
    rgCommentTranslit->setChecked(true);

    gSpeedCam = Place(new QProgressBar(client), "gSpeedCam", 480, 315, 191, 21);
    gSpeedCam->setTextVisible(false);
    gSpeedCam->setRange(0, 100);
    gSpeedCam->setValue(0);

    BitBtn2 = Place(new QPushButton(actLoadSpeedCam->text(), client), "BitBtn2", 480, 340, 191, 25);
    BindButton(BitBtn2, actLoadSpeedCam);
    cbIcons =
        Place(new QCheckBox(QStringLiteral("With Icons"), client), "cbIcons", 480, 375, 76, 17);
    cbSound =
        Place(new QCheckBox(QStringLiteral("With Sound"), client), "cbSound", 565, 375, 76, 17);
    BitBtn1 = Place(new QPushButton(actSaveCSV->text(), client), "BitBtn1", 480, 400, 191, 25);
    BindButton(BitBtn1, actSaveCSV);

    // A focused button answers Enter itself; anywhere else Enter goes to BitBtn3.
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        button->setAutoDefault(true);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{Label1, Label2, gSpeedCam, rgComment}) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
}

void TfrmMain::SetTabOrder() {
    QWidget* const order[] = {BitBtn2,          lbError,           lvSummary, BitBtn1, cbIcons,
                              rgCommentRussian, rgCommentTranslit, BitBtn3,   cbSound, BitBtn4};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    BitBtn2->setFocus();
}

void TfrmMain::FormCreate() {
    RunAction([this] {
        actLoadPrepareExecute();
        actSaveCSV->setEnabled(false);
        LocalInfo = MakeLocalInfo();
        setWindowTitle(WindowCaption(LocalInfo));
        if (handlers_.readConfig) {
            handlers_.readConfig(*this);
        }
        if (CheckUpdate && handlers_.checkUpdate) {
            handlers_.checkUpdate(*this);
        }
    });
}

void TfrmMain::RunAction(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(this, error.what());
    }
}

CommentMode TfrmMain::SelectedCommentMode() const {
    return rgCommentTranslit->isChecked() ? CommentMode::Translit : CommentMode::Russian;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // A key that no control took: Enter runs the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (BitBtn3->isEnabled()) {
            BitBtn3->click();
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A load that lets events run notices this at its next tenth line and stops.
    closing_ = loading_;
    QMainWindow::closeEvent(event);
}

}  // namespace velotrap::app
