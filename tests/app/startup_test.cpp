// The window as it opens: layout, summary, start-up steps and the default button.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>

#include "../support/http_test_server.h"
#include "app/app_title.h"
#include "app/summary_view.h"
#include "app/window_names.h"
#include "core/error.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;
using velotrap::testing::Reply;
using velotrap::testing::RequestLine;
using velotrap::testing::TestServer;

namespace {

// The caption of the main window that is being made, as its start-up steps see it.
QString CaptionOfWindowBeingMade() {
    // The settings reader is given only two paths and no window, so the window is looked up by its
    // object name among the top-level widgets. The name therefore has to be set before the
    // start-up steps run.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QString::fromLatin1(kMainWindowName)) {
            return widget->windowTitle();
        }
    }
    // A text that no real caption equals, so a step that runs before the window exists fails the
    // comparison instead of passing with an empty caption.
    return QStringLiteral("<no window>");
}

}  // namespace

// Each test makes its own WindowFixture, with its own window and temporary program folder, so
// nothing carries over from one test to the next. The fixture's default settings reader keeps the
// update check off; the two tests of the start-up steps pass readers of their own.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void controlsSitWhereTheLayoutPutsThem_data();
    void controlsSitWhereTheLayoutPutsThem();
    void windowHasFixedSizeCaptionAndNoMaximiseButton();
    void theNoticeIsPaintedRedAndBold();
    void startsWithElevenUntickedRowsAndEmptyCells();
    void summaryColumnsCarryCaptionsTagsAndWidths();
    void oddRowsAreShadedInTheLight3dColour();
    void optionsAndActionsAtStart();
    void iconAndSoundOptionsFollowTheLibrariesAtEveryReset();
    void tabOrderFollowsTheLayout();
    void startUpRunsTheConfigurationAndThenTheUpdateCheck();
    void anErrorInStartUpIsShownAndSkipsTheRest();
    void enterRunsTheDefaultButtonUnlessAButtonHasTheFocus();
};

// Qt Test calls this before the test of the same name and then runs that test once for each row.
// The object name serves as the row's name too, so a failure says which control is misplaced.
void StartupTest::controlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow(kNoticeLabel) << kNoticeLabel << QRect(434, 4, 235, 13);
    QTest::newRow(kSummaryView) << kSummaryView << QRect(5, 20, 666, 251);
    QTest::newRow(kRejectedList) << kRejectedList << QRect(5, 275, 441, 151);
    QTest::newRow(kReadmitButton) << kReadmitButton << QRect(450, 275, 26, 25);
    QTest::newRow(kConnectionButton) << kConnectionButton << QRect(450, 401, 26, 25);
    QTest::newRow(kCommentGroup) << kCommentGroup << QRect(480, 275, 191, 36);
    QTest::newRow(kProgressBar) << kProgressBar << QRect(480, 315, 191, 21);
    QTest::newRow(kLoadButton) << kLoadButton << QRect(480, 340, 191, 25);
    QTest::newRow(kIconsBox) << kIconsBox << QRect(480, 375, 76, 17);
    QTest::newRow(kSoundBox) << kSoundBox << QRect(565, 375, 106, 17);
    QTest::newRow(kSaveButton) << kSaveButton << QRect(480, 400, 191, 25);
}

void StartupTest::controlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WindowFixture fixture;
    fixture.Window().show();
    auto* control = fixture.Window().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    // geometry() is relative to the parent, so the expected rectangles hold only if the parent is
    // the central widget and not, for example, a group box.
    QCOMPARE(control->parentWidget(), fixture.Window().centralWidget());
}

void StartupTest::windowHasFixedSizeCaptionAndNoMaximiseButton() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    window.show();
    QCOMPARE(window.objectName(), QString::fromLatin1(kMainWindowName));
    QCOMPARE(window.centralWidget()->geometry(), QRect(0, 0, 677, 432));
    // Equal minimum and maximum sizes are what makes the window fixed: no size but 677 by 432 is
    // left to it.
    QCOMPARE(window.minimumSize(), QSize(677, 432));
    QCOMPARE(window.maximumSize(), QSize(677, 432));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window.windowTitle(), QStringLiteral("Velotrap (ver. 1.2.0.9)"));
    QCOMPARE(fixture.Find<QLabel>(kStatusLabel).text(), QStringLiteral("Status"));
    QCOMPARE(fixture.Find<QLabel>(kStatusLabel).pos(), QPoint(5, 5));
    // The label's width depends on the font in use, so it gets only a lower bound, while its
    // position is exact.
    QVERIFY(fixture.Find<QLabel>(kStatusLabel).width() >= 30);
    QCOMPARE(fixture.Find<QPushButton>(kConnectionButton).toolTip(),
             QStringLiteral("Настройки подключения"));
    QVERIFY(fixture.Find<QLabel>(kNoticeLabel).font().bold());
    QCOMPARE(fixture.Find<QLabel>(kNoticeLabel).palette().color(QPalette::WindowText),
             QColor(Qt::red));
}

void StartupTest::theNoticeIsPaintedRedAndBold() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    window.show();
    // Waits until the window is on the screen, so that the picture is taken with the final style
    // and geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto& notice = fixture.Find<QLabel>(kNoticeLabel);
    const QImage picture = notice.grab().toImage();
    // The text's pixels: red, or red blended into the background at the letters' edges; none
    // drawn in another colour.
    int red = 0;
    int other = 0;
    // The text is right-aligned, so the top left corner shows the background.
    const QColor background = picture.pixelColor(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Pixels of the background colour are not part of the text and count as neither kind.
            if (pixel.rgb() == background.rgb()) {
                continue;
            }
            // Red blended into a grey background lowers green and blue by the same amount and
            // raises red. On (205, 205, 205), a share of 40% gives (225, 123, 123). The test
            // relies on a background with equal green and blue, and on smoothing that does not
            // tint the edges.
            const bool reddish = pixel.red() > pixel.green() && pixel.green() == pixel.blue();
            (reddish ? red : other) += 1;
        }
    }
    // A label that painted nothing would also have no pixels of another colour, so a minimum of
    // red ones is required as well.
    QVERIFY2(red > 50 && other == 0,
             qPrintable(QStringLiteral("%1 red, %2 other").arg(red).arg(other)));
    QVERIFY(notice.font().bold());
    // font() tells what was asked for, QFontInfo what was found. They differ when the font used
    // has no bold face.
    QCOMPARE(QFontInfo(notice.font()).bold(), true);
}

void StartupTest::startsWithElevenUntickedRowsAndEmptyCells() {
    WindowFixture fixture;
    QTableWidget& summary = fixture.Find<QTableWidget>(kSummaryView);
    // The order is that of the rows. The literals become QString as UTF-8, so this file must stay
    // in UTF-8.
    const QStringList captions = {"Радар",
                                  "Камера_на_светофоре",
                                  "Проезд_на_красный",
                                  "Скорость_на_отрезке",
                                  "Засада",
                                  "Скоростной_режим",
                                  "Лежачий_полицейский",
                                  "Неровная_дорога",
                                  "Опасный_поворот",
                                  "Опасный_перекресток",
                                  "Опасность"};
    QCOMPARE(summary.rowCount(), 11);
    for (int row = 0; row < 11; ++row) {
        const QTableWidgetItem* caption = summary.item(row, 0);
        QCOMPARE(caption->text(), captions[row]);
        QCOMPARE(caption->checkState(), Qt::Unchecked);
        QVERIFY(caption->flags().testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!caption->flags().testFlag(Qt::ItemIsEditable));
        // value(0) gives an invalid size when the icon has no picture, so a missing icon fails the
        // comparison instead of reading past the list's end.
        QCOMPARE(caption->icon().availableSizes().value(0), QSize(18, 18));
        for (int column = 1; column < 12; ++column) {
            // Cell() returns "<no item>" where the table has no item, so an empty string here
            // means that an item exists and its text is empty.
            QCOMPARE(fixture.Cell(row, column), QString());
        }
    }
    QCOMPARE(summary.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void StartupTest::summaryColumnsCarryCaptionsTagsAndWidths() {
    WindowFixture fixture;
    fixture.Window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Window()));
    QTableWidget& summary = fixture.Find<QTableWidget>(kSummaryView);
    const QStringList captions = {"Description", "Count", "5",  "10", "20", "40",
                                  "50",          "60",    "70", "80", "90", "110"};
    // The first two columns stand for no speed and carry -1. A column without a tag would read as
    // 0, which is not among the expected values.
    const QList<int> tags = {-1, -1, 5, 10, 20, 40, 50, 60, 70, 80, 90, 110};
    QCOMPARE(summary.columnCount(), 12);
    for (int column = 0; column < 12; ++column) {
        QCOMPARE(summary.horizontalHeaderItem(column)->text(), captions[column]);
        QCOMPARE(summary.horizontalHeaderItem(column)->data(SummaryView::kTagRole).toInt(),
                 tags[column]);
    }
    QVERIFY(!summary.horizontalHeader()->sectionsClickable());

    // The first column follows the font: the width of its longest caption plus 50 pixels.
    const int first =
        summary.fontMetrics().horizontalAdvance(QStringLiteral("Лежачий_полицейский")) + 50;
    QCOMPARE(summary.columnWidth(0), first);
    // The rest of the viewport is shared equally by the other eleven columns, rounded down. With a
    // viewport of 664 and a first column of 200, each gets 464 / 11 = 42 and 2 pixels stay free at
    // the right.
    const int others = (summary.viewport()->width() - first) / 11;
    for (int column = 1; column < 12; ++column) {
        QCOMPARE(summary.columnWidth(column), others);
    }
    // The longest caption is shown whole beside its check box and icon: the text's place in its
    // cell holds the text with the margins the style keeps on both sides.
    struct Delegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    } delegate;
    // Row 6 holds the same caption that sets the column's width above.
    const QModelIndex longest = summary.model()->index(6, 0);
    QStyleOptionViewItem option;
    option.initFrom(&summary);
    option.widget = &summary;
    option.rect = summary.visualRect(longest);
    // Set before initStyleOption, which fits the item's icon into the decoration size it finds in
    // the option.
    option.decorationSize = summary.iconSize();
    // Takes the text, icon and check state from the model. Without them the style would reserve no
    // room for the icon and the check box, and the text's place would come out too wide.
    delegate.initStyleOption(&option, longest);
    const QRect textPlace =
        summary.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &summary);
    const int margin =
        summary.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &summary) + 1;
    QVERIFY(textPlace.width() >= option.fontMetrics.horizontalAdvance(option.text) + 2 * margin);
}

void StartupTest::oddRowsAreShadedInTheLight3dColour() {
    WindowFixture fixture;
    fixture.Window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Window()));
    QTableWidget& summary = fixture.Find<QTableWidget>(kSummaryView);
    const QImage picture = summary.viewport()->grab().toImage();
    const QColor light = summary.palette().color(QPalette::Midlight);
    // If the shade were white, both kinds of row would look alike and the loop below would prove
    // nothing.
    QVERIFY(light != QColor(Qt::white));
    for (int row = 0; row < 11; ++row) {
        // A point inside an empty speed cell, away from the grid lines.
        const QRect cell = summary.visualRect(summary.model()->index(row, 5));
        // The rectangle is in logical pixels and the picture in device pixels. At a ratio of 2,
        // the point (100, 30) is read at (200, 60).
        const QColor painted = picture.pixelColor(cell.center() * picture.devicePixelRatio());
        // Rows count from 0, so the shaded ones are 1, 3, 5, 7 and 9. The comparison uses rgb()
        // because the picture keeps 8 bits per channel.
        QCOMPARE(painted.rgb(), (row % 2 == 1 ? light : QColor(Qt::white)).rgb());
    }
}

void StartupTest::optionsAndActionsAtStart() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    QVERIFY(!fixture.Find<QAction>(kSaveAction).isEnabled());
    QVERIFY(!fixture.Find<QPushButton>(kSaveButton).isEnabled());
    QVERIFY(fixture.Find<QPushButton>(kLoadButton).isEnabled());
    QVERIFY(fixture.Find<QRadioButton>(kTranslitButton).isChecked());
    // The mode the window reports is compared apart from the radio button, so a default that only
    // one of them follows is noticed.
    QCOMPARE(window.SelectedCommentMode(), CommentMode::Translit);
    QCOMPARE(fixture.Find<QGroupBox>(kCommentGroup).title(), QStringLiteral("Comment in files"));
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 0);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 0);
    QCOMPARE(fixture.Find<QListView>(kRejectedList).selectionMode(),
             QAbstractItemView::ExtendedSelection);
    QVERIFY(!fixture.Find<QCheckBox>(kIconsBox).isChecked());
    QVERIFY(!fixture.Find<QCheckBox>(kSoundBox).isChecked());
    // The size comes first because front() needs a menu that is not empty.
    QCOMPARE(fixture.Find<QMenu>(kRejectedMenu).actions().size(), 1);
    QCOMPARE(fixture.Find<QMenu>(kRejectedMenu).actions().front()->text(),
             QStringLiteral("Add  to SpeedCam"));
    QVERIFY(fixture.Find<QPushButton>(kConnectionButton).isEnabled());
}

void StartupTest::iconAndSoundOptionsFollowTheLibrariesAtEveryReset() {
    WindowFixture fixture;
    QVERIFY(!fixture.Find<QCheckBox>(kIconsBox).isEnabled());
    QVERIFY(!fixture.Find<QCheckBox>(kSoundBox).isEnabled());

    // The file stays empty: its presence alone is enough for the option to become available.
    QFile(fixture.FilePath("icons.dll")).open(QIODevice::WriteOnly);
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QVERIFY(fixture.Find<QCheckBox>(kIconsBox).isEnabled());
    QVERIFY(!fixture.Find<QCheckBox>(kSoundBox).isEnabled());

    QFile(fixture.FilePath("sound.dll")).open(QIODevice::WriteOnly);
    // One library appears and the other goes before the second load, so this round covers an
    // option being switched off as well as one being switched on.
    QFile::remove(fixture.FilePath("icons.dll"));
    fixture.Load(fixture.FilePath("SpeedCam.txt"));
    QVERIFY(!fixture.Find<QCheckBox>(kIconsBox).isEnabled());
    QVERIFY(fixture.Find<QCheckBox>(kSoundBox).isEnabled());
}

void StartupTest::tabOrderFollowsTheLayout() {
    WindowFixture fixture;
    const QList<QWidget*> order = {&fixture.Find<QPushButton>(kLoadButton),
                                   &fixture.Find<QListView>(kRejectedList),
                                   &fixture.Find<QTableWidget>(kSummaryView),
                                   &fixture.Find<QPushButton>(kSaveButton),
                                   &fixture.Find<QCheckBox>(kIconsBox),
                                   &fixture.Find<QRadioButton>(kRussianButton),
                                   &fixture.Find<QRadioButton>(kTranslitButton),
                                   &fixture.Find<QPushButton>(kReadmitButton),
                                   &fixture.Find<QCheckBox>(kSoundBox),
                                   &fixture.Find<QPushButton>(kConnectionButton)};
    // Ten controls give nine links to compare. What follows the last control is not checked.
    for (int i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        // Labels and containers are in the focus chain too, though they take no focus, so they are
        // passed over before the comparison.
        while (next->focusPolicy() == Qt::NoFocus) {
            next = next->nextInFocusChain();
        }
        // A scroll area's own parts (its viewport, scroll bars) take no focus by tab.
        while (next != order[i] && order[i - 1]->isAncestorOf(next)) {
            next = next->nextInFocusChain();
        }
        QCOMPARE(next, order[i]);
    }
}

void StartupTest::startUpRunsTheConfigurationAndThenTheUpdateCheck() {
    // The body of the reply does not matter here, as only the requests are examined.
    TestServer server([](const std::string&) { return Reply("200 OK", "no block here"); });
    for (const bool checkUpdate : {true, false}) {
        QStringList steps;
        // The reader runs while the fixture is being made, so `steps` has to be declared before
        // it. The caption is noted at that very moment, because a look at it afterwards could not
        // show that it was set before the settings were read.
        WindowFixture fixture([&](const std::filesystem::path&, const std::filesystem::path&) {
            steps << QStringLiteral("config, caption %1").arg(CaptionOfWindowBeingMade());
            Settings settings;
            settings.checkAtStartup = checkUpdate;
            settings.updateUrl = server.Url("/update.txt");
            return settings;
        });
        // A single entry shows that the reader ran once for this window.
        QCOMPARE(steps, QStringList({"config, caption Velotrap (ver. 1.2.0.9)"}));
        // The address reaches the updater in both rounds, whether or not the check is made at
        // start-up.
        QCOMPARE(fixture.Window().Updates().Local().Url, server.Url("/update.txt"));
    }
    // The update list was asked for once: by the window whose settings asked for the check.
    const auto requests = server.Requests();
    // The count is checked first, since the next line needs a first request to read.
    QCOMPARE(requests.size(), 1u);
    QCOMPARE(RequestLine(requests[0]), std::string("GET /update.txt HTTP/1.1"));
}

void StartupTest::anErrorInStartUpIsShownAndSkipsTheRest() {
    // Made before the window: the error box opens while the window is being made and would block
    // there with nothing to answer it.
    BoxCatcher boxes;
    WindowFixture fixture(
        [](const std::filesystem::path&, const std::filesystem::path&) -> Settings {
            throw Error("'1x' is not a valid integer value");
        });
    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.title, QStringLiteral("VelotrapCSV"));
    // The thrown text ends in "value"; the box adds the full stop.
    QCOMPARE(box.text, QStringLiteral("'1x' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The steps before the error stand and the window works.
    QCOMPARE(fixture.Window().windowTitle(), QStringLiteral("Velotrap (ver. 1.2.0.9)"));
    // The reader threw before it could return any settings, and those the window is left with ask
    // for no update check.
    QVERIFY(!fixture.Window().CurrentSettings().checkAtStartup);
    QVERIFY(!fixture.Find<QAction>(kSaveAction).isEnabled());
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    // Records 1 and 2 of the sample have type 1 and a comment. Record 7 has type 1 too, but no
    // comment, and is not counted.
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("2"));
}

// The effect of Enter is read from the length of the rejected list, which goes 2, 1, 0, and from a
// count in the summary. The steps depend on each other, as each starts from what the one before it
// left.
void StartupTest::enterRunsTheDefaultButtonUnlessAButtonHasTheFocus() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 2);

    // Nothing selected: Enter does nothing.
    QTest::keyClick(&fixture.Find<QListView>(kRejectedList), Qt::Key_Return);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 2);

    // A selected line in the list: Enter re-admits it.
    SetCurrentRow(fixture.Find<QListView>(kRejectedList), 0);
    QTest::keyClick(&fixture.Find<QListView>(kRejectedList), Qt::Key_Return);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 1);
    // The re-admitted line is record 7, of type 1, so that type's count goes from 2 to 3.
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("3"));

    // Enter in the summary goes to the default button as well.
    SetCurrentRow(fixture.Find<QListView>(kRejectedList), 0);
    // Key_Enter is the key of the numeric pad and Key_Return that of the main block, so both are
    // covered.
    QTest::keyClick(&fixture.Find<QTableWidget>(kSummaryView), Qt::Key_Enter);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 0);

    // The focused load button runs its own action.
    const int dialogs = fixture.DialogsShown();
    QTest::keyClick(&fixture.Find<QPushButton>(kLoadButton), Qt::Key_Return);
    QCOMPARE(fixture.DialogsShown(), dialogs + 1);
}

// The test class is declared in a .cpp file, so the moc output is included right below; Q_OBJECT
// would not link without it.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
