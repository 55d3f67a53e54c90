/*
 * Builds the fixed-size main window and connects its actions to the window model, which answers
 * through the WindowView calls. Actions are made first, because buttons take captions, a tooltip
 * and their bindings from them; controls, tab order and the model's start-up follow. A triggered
 * action reaches the model through Connect and RunAction. Keys that no control took and the
 * closing of the window are handled at the end.
 */
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "app/action_binding.h"
#include "app/app_title.h"
#include "app/artwork.h"
#include "app/context_menu_key.h"
#include "app/gui_text.h"
#include "app/notice_label.h"
#include "app/rejected_lines_box.h"
#include "app/summary_view.h"
#include "app/window_names.h"
#include "core/desktop/window_text.h"

namespace velotrap::app {
namespace {

// The controls have fixed coordinates that suit this size: the summary (5 + 666) and the
// right-hand column (480 + 191) both end at x = 671, and the rejected lines end at y = 275 + 151 =
// 426.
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
    // Pixels rather than points, so that the text keeps its proportion to the controls' pixel
    // geometry whatever the screen's resolution setting.
    font.setPixelSize(11);
    return font;
}

// Names and positions a new widget and hands the same pointer back, so that creation and placement
// form one expression. Coordinates are relative to the widget's parent: the radio buttons' are
// counted from their group box, not from the window.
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

QAction* NamedAction(QObject* parent, const char* name, const QString& text = {}) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

MainWindow::MainWindow(MainWindowSetup setup)
    : updatePrompt_(this, {}, kApplicationTitle), model_(*this, std::move(setup)) {
    setObjectName(QString::fromLatin1(kMainWindowName));
    // A fixed frame whose title bar offers the system menu, minimising and closing only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(kClientSize);
    // Must precede the window icon, which falls back to the first of these.
    categoryIcons_ = CategoryIcons();
    // The installed icon theme's application icon; the radar's icon where none is installed.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("velotrap"), categoryIcons_[0]));

    CreateActions();
    CreateControls();
    SetTabOrder();

    if (const QScreen* desktop = screen()) {
        // Subtracting the window's own centre gives its top-left corner: with an available area of
        // 1920 x 1080 at the origin, (959, 539) - (338, 215) = (621, 324).
        move(desktop->availableGeometry().center() - rect().center());
    }
    // Comes last because view calls such as SetEnabled and RebuildSummary dereference the actions
    // and controls made above.
    model_.StartUp();
}

MainWindow::~MainWindow() {
    // The controls go first, while the working state that they show still exists.
    delete takeCentralWidget();
    // ShowSummary tests this pointer, so a call that still comes from the model does nothing.
    summaryView_ = nullptr;
}

void MainWindow::CreateActions() {
    loadAction_ = NamedAction(this, kLoadAction, QStringLiteral("Load SpeedCam.txt"));
    saveAction_ = NamedAction(this, kSaveAction, QStringLiteral("Save CSV files"));
    readmitAction_ = NamedAction(this, kReadmitAction, QStringLiteral("Add  to SpeedCam"));
    resetAction_ = NamedAction(this, kResetAction);
    checkUpdateAction_ = NamedAction(this, kCheckUpdateAction);
    connectionAction_ = NamedAction(this, kConnectionAction);
    connectionAction_->setToolTip(FromUtf8(kConnectionSettingsTitle));
    readConfigAction_ = NamedAction(this, kReadConfigAction);

    Connect(loadAction_, [this] { model_.LoadDatabase(); });
    Connect(saveAction_, [this] { model_.SaveFiles(DefaultFormat()); });
    // The first format is left to saveAction_; each later one gets its own action. The list must
    // not be empty, as there has to be an entry to skip.
    for (const ExportFormat& format : ExportFormats().subspan(1)) {
        const QString name = QString::fromLatin1(format.name.data(), format.name.size()).toUpper();
        QAction* const action = new QAction(
            QString::fromLatin1(format.menuCaption.data(), format.menuCaption.size()), this);
        action->setObjectName(QString::fromLatin1(kSaveFormatActionPrefix) + name);
        // Captures a reference to the list's own entry, not a copy, so the formats must live as
        // long as the action.
        Connect(action, [this, &format] { model_.SaveFiles(format); });
        otherFormatActions_.push_back(action);
    }
    // SetEnabled switches saveAction_ alone; this passes each change on. Actions start out
    // enabled, so both sides agree before the first change.
    connect(saveAction_, &QAction::enabledChanged, this, [this](bool enabled) {
        for (QAction* action : otherFormatActions_) {
            action->setEnabled(enabled);
        }
    });
    Connect(readmitAction_, [this] { model_.ReadmitSelected(); });
    Connect(resetAction_, [this] { model_.Reset(); });
    Connect(checkUpdateAction_, [this] { model_.CheckUpdate(); });
    Connect(connectionAction_, [this] { model_.EditConnection(); });
    Connect(readConfigAction_, [this] { model_.ReadConfig(); });
}

void MainWindow::Connect(QAction* action, std::function<void()> handler) {
    // The connection keeps its own copy of the handler, and with the window as its context it ends
    // when the window does.
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { model_.RunAction(handler); });
}

void MainWindow::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    // The window now owns the client and all controls in it; the destructor takes it back to
    // delete it early.
    setCentralWidget(client);

    statusLabel_ = Place(new QLabel(QStringLiteral("Status"), client), kStatusLabel, 5, 5, 30, 13);
    // A label is as wide as its text, which in a wider face than the original needs more room.
    statusLabel_->resize(
        std::max(30, statusLabel_->fontMetrics().horizontalAdvance(statusLabel_->text())), 13);
    noticeLabel_ =
        Place(new NoticeLabel(QStringLiteral("Free software by the Velotrap authors"), client),
              kNoticeLabel, 434, 4, 235, 13);

    summaryView_ =
        Place(new SummaryView(model_.GetSummary(), client), kSummaryView, 5, 20, 666, 251);

    rejectedList_ = Place(new RejectedLinesBox(client), kRejectedList, 5, 275, 441, 151);
    rejectedMenu_ = new QMenu(this);
    rejectedMenu_->setObjectName(QString::fromLatin1(kRejectedMenu));
    // The menu and the tick button share this action, so SetEnabled need not treat the menu
    // separately.
    rejectedMenu_->addAction(readmitAction_);
    rejectedList_->SetPopupMenu(rejectedMenu_,
                                [this](std::optional<QPoint> point) { MoveCurrentLineTo(point); });

    readmitButton_ =
        GlyphButton(client, kReadmitButton, QStringLiteral("buttons/tick.svg"), 450, 275);
    readmitButton_->setDefault(true);
    BindButton(readmitButton_, readmitAction_);
    connectionButton_ =
        GlyphButton(client, kConnectionButton, QStringLiteral("buttons/connection.svg"), 450, 401);
    connectionButton_->setToolTip(connectionAction_->toolTip());
    BindButton(connectionButton_, connectionAction_);

    commentGroup_ = Place(new QGroupBox(QStringLiteral("Comment in files"), client), kCommentGroup,
                          480, 275, 191, 36);
    russianButton_ = Place(new QRadioButton(QStringLiteral("Russian"), commentGroup_),
                           kRussianButton, 8, 18, 84, 16);
    translitButton_ = Place(new QRadioButton(QStringLiteral("Translit"), commentGroup_),
                            kTranslitButton, 99, 18, 84, 16);
    // One item is chosen from the start, and the buttons exclude each other, so
    // SelectedCommentMode can test this one alone.
    translitButton_->setChecked(true);
    // The group is one stop in the tab order, at its chosen item; the arrow keys choose another.
    for (QRadioButton* item : {russianButton_, translitButton_}) {
        const auto tabStopWhenChosen = [item](bool chosen) {
            // ClickFocus takes the item out of the Tab chain but leaves it open to the mouse.
            item->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus);
        };
        // The signal reports changes only, so the starting state is applied by hand: Translit
        // becomes the tab stop, Russian does not.
        tabStopWhenChosen(item->isChecked());
        connect(item, &QRadioButton::toggled, item, tabStopWhenChosen);
    }

    progressBar_ = Place(new QProgressBar(client), kProgressBar, 480, 315, 191, 21);
    progressBar_->setTextVisible(false);
    // A provisional range, so that the bar starts empty; ShowLoadProgress replaces the maximum
    // with the load's own.
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);

    loadButton_ =
        Place(new QPushButton(loadAction_->text(), client), kLoadButton, 480, 340, 191, 25);
    BindButton(loadButton_, loadAction_);
    iconsBox_ =
        Place(new QCheckBox(QStringLiteral("With Icons"), client), kIconsBox, 480, 375, 76, 17);
    // Wide enough for its caption in the desktop's font, up to the buttons' right edge.
    soundBox_ =
        Place(new QCheckBox(QStringLiteral("With Sound"), client), kSoundBox, 565, 375, 106, 17);
    saveButton_ =
        Place(new QPushButton(saveAction_->text(), client), kSaveButton, 480, 400, 191, 25);
    BindButton(saveButton_, saveAction_);
    // The other formats stay out of the way of the button's click and caption.
    saveButton_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* action : otherFormatActions_) {
        saveButton_->addAction(action);
    }
    OpenContextMenuOnShiftF10(saveButton_);

    // A focused button answers Enter itself; anywhere else Enter goes to the re-admit button.
    for (QPushButton* button : {saveButton_, loadButton_, readmitButton_, connectionButton_}) {
        button->setAutoDefault(true);
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{statusLabel_, noticeLabel_, progressBar_, commentGroup_}) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
}

void MainWindow::SetTabOrder() {
    QWidget* const order[] = {loadButton_, rejectedList_,    summaryView_,    saveButton_,
                              iconsBox_,   russianButton_,   translitButton_, readmitButton_,
                              soundBox_,   connectionButton_};
    // Each call puts the second widget after the first, so the chain has to be built from front to
    // back, starting with the pair 0 and 1.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    loadButton_->setFocus();
}

CommentMode MainWindow::SelectedCommentMode() const {
    return translitButton_->isChecked() ? CommentMode::Translit : CommentMode::Russian;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key that no control took: Enter runs the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With the button disabled Enter does nothing, but it is still accepted below and goes no
        // further.
        if (readmitButton_->isEnabled()) {
            readmitButton_->click();
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Events can run inside a model call, through ProcessEvents, so the model may still be busy
    // here; it is told before the base class handles the close.
    model_.WindowClosing();
    QMainWindow::closeEvent(event);
}

}  // namespace velotrap::app
