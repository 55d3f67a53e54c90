// "Load SpeedCam.txt": the dialog, the load through the window, its progress and its failures.
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/database_dialog.h"
#include "app/window_names.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

namespace {

// A database of `records` cameras of type 1 at 60 with a Russian comment; every
// `uncommented`th one has no comment (0: none).
std::vector<std::string> LongDatabase(int records, int uncommented = 0) {
    // The header takes index 0, so record i is at lines[i] and the file has records + 1 lines;
    // LongDatabase(2000) therefore gives a progress maximum of 2001.
    std::vector<std::string> lines = {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION"};
    for (int i = 1; i <= records; ++i) {
        // The zero test must come first, since i % 0 is undefined. With 7, records 7, 14, ... 1995
        // go without a comment: 2000 / 7 = 285 of them, which are the lines the load rejects.
        const bool bare = uncommented != 0 && i % uncommented == 0;
        lines.push_back(std::to_string(i) + ",37.6,55.7,1,60,0,0" + (bare ? "" : " //Москва"));
    }
    return lines;
}

// Tells a transliterated line from one that still has Cyrillic letters, whose UTF-8 bytes are all
// 0x80 or above. Empty text counts as ASCII.
bool IsAscii(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, such a byte is negative and would compare below 0x80, so without
        // the cast Russian text would pass as ASCII.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Reads the names from the dialog's own file model, so the result reflects the name filter in
// force. The model reads the folder in the background and applies filters later, so one call may
// return a partial set; callers repeat it through QTRY_COMPARE.
QSet<QString> ListedNames(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    QSet<QString> names;
    // A dialog without such a model gives an empty set, which fails the caller's comparison
    // instead of dereferencing null.
    if (model == nullptr) {
        return names;
    }
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        names.insert(model->index(row, 0, parent).data().toString());
    }
    return names;
}

// The values a progress bar showed each time it was painted.
class PaintedValues : public QObject {
public:
    // Keeps a reference to the bar, so the bar must outlive this object. Destroying a QObject also
    // removes it as an event filter.
    explicit PaintedValues(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    // -1 means that no paint has been seen yet.
    int Last() const { return values_.empty() ? -1 : values_.back(); }
    bool Seen(int value) const {
        return std::find(values_.begin(), values_.end(), value) != values_.end();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter sees the event before the bar does, so the value noted here is the one about to
        // be drawn. A value that was set but replaced before a repaint is not recorded.
        if (watched == &bar_ && event->type() == QEvent::Paint) {
            values_.push_back(bar_.value());
        }
        // Returning false passes the event on; true would swallow the paint and leave the bar
        // undrawn.
        return false;
    }

private:
    QProgressBar& bar_;
    std::vector<int> values_;
};

}  // namespace

// The class has no fields: a test that needs a window builds its own WindowFixture, so no loaded
// file, tick or rejected line carries over and the tests don't depend on their order.
class LoadTest : public QObject {
    Q_OBJECT

private slots:
    void theDialogOffersTwoFiltersAndFindsNamesInAnyCase();
    void loadFillsTheSummaryAndTheRejectedLines();
    void aCancelledDialogChangesNothing();
    void everyLoadStartsWithFreshUntickedRows();
    void theCommentLanguageCanChangeWhileAFileLoads();
    void theProgressBarMovesAndTheOtherActionsWaitDuringALoad();
    void aRefusedHeaderIsReportedAndKeepsTheRejectedLines();
    void aHeaderAloneEmptiesTheRejectedLinesAndFillsTheBar();
    void readFailuresAppearInTheErrorBox_data();
    void readFailuresAppearInTheErrorBox();
    void aConversionErrorStopsTheLoadAndKeepsWhatCameBefore();
    void theBarIsPaintedAtTheFailingLine();
    void eventRoundsAreSpacedInTime();
    void closingTheWindowStopsALoad();
};

void LoadTest::theDialogOffersTwoFiltersAndFindsNamesInAnyCase() {
    QTemporaryDir folder;
    // The first two names differ only in case, so the temporary folder has to be on a
    // case-sensitive file system for both to exist.
    for (const char* name : {"speedcam.txt", "SPEEDCAM.TXT", "notes.csv", "README"}) {
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
    }
    QFileDialog dialog;
    ConfigureDatabaseDialog(dialog);
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.nameFilters(), QStringList({"SpeedCam files (*.txt)", "All files (*.*)"}));
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("SpeedCam files (*.txt)"));
    // AnyFile lets the name of a file that does not exist through, so the load itself has to
    // report it, as readFailuresAppearInTheErrorBox checks.
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(760, 480));

    dialog.setDirectory(folder.path());
    QTRY_COMPARE(ListedNames(dialog, folder.path()),
                 QSet<QString>({"speedcam.txt", "SPEEDCAM.TXT"}));
    // README stays out under this filter too, because *.* asks for a dot in the name.
    dialog.selectNameFilter(QStringLiteral("All files (*.*)"));
    QTRY_COMPARE(ListedNames(dialog, folder.path()),
                 QSet<QString>({"speedcam.txt", "SPEEDCAM.TXT", "notes.csv"}));
}

void LoadTest::loadFillsTheSummaryAndTheRejectedLines() {
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QCOMPARE(fixture.DialogsShown(), 1);

    // Cells by row and column: the count column, then the speeds 5 ... 110.
    struct Expected {
        int row;
        int column;
        const char* text;
    };
    const Expected filled[] = {
        {0, 1, "2"}, {0, 7, "2"},  // two fixed cameras at 60
        {1, 1, "1"}, {1, 5, "1"},  // one at traffic lights at 40
        {5, 1, "2"}, {5, 7, "1"},  // two zones, at 60 and at 30 (no column)
        {7, 1, "1"}, {7, 6, "1"},  // uneven road at 50
    };
    // Every cell of the eleven rows is compared, not just the filled ones: a category without
    // cameras shows "0" as its count, and a speed without cameras leaves its cell blank.
    for (int row = 0; row < 11; ++row) {
        for (int column = 1; column < 12; ++column) {
            QString expected = column == 1 ? QStringLiteral("0") : QString();
            for (const Expected& cell : filled) {
                if (cell.row == row && cell.column == column) {
                    expected = QString::fromLatin1(cell.text);
                }
            }
            QCOMPARE(fixture.Cell(row, column), expected);
        }
    }
    QCOMPARE(fixture.RejectedShown(),
             std::vector<QString>({"7,39.70,47.23,1,110,1,0", "8,39.18,51.67,106,0,0,0"}));
    QVERIFY(fixture.Find<QAction>(kSaveAction).isEnabled());
    QVERIFY(fixture.Find<QPushButton>(kSaveButton).isEnabled());
    // Nine lines are the header and eight records: six counted in the summary (2 + 1 + 2 + 1) and
    // two rejected.
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).maximum(), 9);
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 9);
    QCOMPARE(fixture.Window().State().CategoryLines(0)[1],
             "37.62,55.76,Moskva @60,\"[Moskva --- Tverskaya  5]\"");
}

void LoadTest::aCancelledDialogChangesNothing() {
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    fixture.Find<QTableWidget>(kSummaryView).item(3, 0)->setCheckState(Qt::Checked);
    fixture.Load(std::nullopt);
    // The second dialog did appear, so what follows is unchanged because of the cancel and not
    // because no load was asked for.
    QCOMPARE(fixture.DialogsShown(), 2);
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("2"));
    QCOMPARE(fixture.Find<QTableWidget>(kSummaryView).item(3, 0)->checkState(), Qt::Checked);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 2);
}

void LoadTest::everyLoadStartsWithFreshUntickedRows() {
    WindowFixture fixture;
    const QString database = fixture.Database("SpeedCam.txt", SampleDatabase());
    fixture.Load(database);
    fixture.Find<QTableWidget>(kSummaryView).item(3, 0)->setCheckState(Qt::Checked);
    // The tick is held both by the table item and by the window's state, so both are checked
    // before and after the second load.
    QVERIFY(fixture.Window().State().GetSummary().Ticked(3));
    fixture.Load(database);
    QCOMPARE(fixture.Find<QTableWidget>(kSummaryView).item(3, 0)->checkState(), Qt::Unchecked);
    QVERIFY(!fixture.Window().State().GetSummary().Ticked(3));
    // Loading the same file again replaces the counts; adding to them would show 4.
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("2"));
}

void LoadTest::theCommentLanguageCanChangeWhileAFileLoads() {
    WindowFixture fixture;
    const QString database = fixture.Database("SpeedCam.txt", LongDatabase(30));
    // Runs when the load first lets events through, at line 10.
    fixture.Load(database, [&fixture] {
        QTest::mouseClick(&fixture.Find<QRadioButton>(kRussianButton), Qt::LeftButton);
    });
    QCOMPARE(fixture.Window().SelectedCommentMode(), CommentMode::Russian);
    const PoiLineStore& lines = fixture.Window().State().CategoryLines(0);
    QCOMPARE(lines.size(), 30u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QVERIFY2(IsAscii(lines[i]) == (i < 9), qPrintable(QString::number(i)));
    }
}

void LoadTest::theProgressBarMovesAndTheOtherActionsWaitDuringALoad() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    // With no minimum time between rounds, each tenth line lets events through, which makes the
    // positions below predictable on a machine of any speed.
    window.SetEventRoundInterval(std::chrono::microseconds(0));
    // This first load enables Save and leaves two rejected lines, so the checks below can tell a
    // change made by the second load from the starting state.
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    const QString database = fixture.Database("Long.txt", LongDatabase(2000, 7));

    std::vector<int> positions;
    std::vector<int> listed;
    QSet<QString> countsShownDuringLoad;
    bool othersEverEnabled = false;
    int dialogsDuringLoad = 0;
    // A timer with interval 0 fires whenever events are processed, so during the load it samples
    // the window once or more in each round.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!window.Loading()) {
            return;
        }
        positions.push_back(fixture.Find<QProgressBar>(kProgressBar).value());
        listed.push_back(Rows(fixture.Find<QListView>(kRejectedList)));
        countsShownDuringLoad.insert(fixture.Cell(0, 1));
        // A failing QCOMPARE returns from the lambda only: the test is marked as failed, but the
        // load goes on and the checks after it still run.
        QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).maximum(), 2001);
        for (QAction* action :
             {&fixture.Find<QAction>(kLoadAction), &fixture.Find<QAction>(kSaveAction),
              &fixture.Find<QAction>(kReadmitAction), &fixture.Find<QAction>(kConnectionAction)}) {
            othersEverEnabled = othersEverEnabled || action->isEnabled();
        }
        othersEverEnabled = othersEverEnabled ||
                            fixture.Find<QPushButton>(kLoadButton).isEnabled() ||
                            fixture.Find<QPushButton>(kSaveButton).isEnabled() ||
                            fixture.Find<QPushButton>(kReadmitButton).isEnabled();
        // The click comes in the middle of the load; were the button still to react, a second
        // dialog would raise the count.
        const int before = fixture.DialogsShown();
        QTest::mouseClick(&fixture.Find<QPushButton>(kLoadButton), Qt::LeftButton);
        dialogsDuringLoad += fixture.DialogsShown() - before;
    });
    watcher.start();
    fixture.Load(database);
    watcher.stop();

    QVERIFY(!othersEverEnabled);
    QCOMPARE(dialogsDuringLoad, 0);
    // The summary is redrawn once, when the load ends.
    QCOMPARE(countsShownDuringLoad, QSet<QString>({QString()}));
    // 2000 records less the 285 without a comment.
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("1715"));
    // Events ran at every tenth line, and only there: the bar was seen at 10, 20, ... 2000.
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    // The timer may fire more than once in a round, so equal neighbours are merged before
    // counting: 2000 / 10 = 200 positions.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QCOMPARE(positions.size(), 200u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        QCOMPARE(positions[i], static_cast<int>((i + 1) * 10));
    }
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 2001);
    // The rejected lines of the file before went when the load began; the new ones appeared
    // while it ran, and all of them, in file order, when it ended.
    QVERIFY(listed.front() < 2);
    QVERIFY(std::is_sorted(listed.begin(), listed.end()));
    QVERIFY(listed.back() > 100 && listed.back() < 285);
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 285);
    QCOMPARE(RowText(fixture.Find<QListView>(kRejectedList), 0),
             QStringLiteral("7,37.6,55.7,1,60,0,0"));
    QCOMPARE(RowText(fixture.Find<QListView>(kRejectedList), 284),
             QStringLiteral("1995,37.6,55.7,1,60,0,0"));
    QVERIFY(fixture.Find<QAction>(kLoadAction).isEnabled());
    QVERIFY(fixture.Find<QAction>(kSaveAction).isEnabled());
    QVERIFY(fixture.Find<QAction>(kReadmitAction).isEnabled());
    QVERIFY(fixture.Find<QAction>(kConnectionAction).isEnabled());
}

void LoadTest::aRefusedHeaderIsReportedAndKeepsTheRejectedLines() {
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    BoxCatcher boxes;
    // The header has six columns where the accepted ones have seven. The record below it is there
    // to show that nothing after a refused header is read.
    fixture.Load(fixture.Database("Six.txt", {"IDX,X,Y,TYPE,SPEED,DIRTYPE", "1,1,2,1,60,0,0 //a"}));
    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.text, QStringLiteral("Incorrect file SpeedCam.txt!"));
    QCOMPARE(box.title, QStringLiteral("VelotrapCSV"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The load before had enabled Save, so the refusal actively disables it. The counts and stored
    // lines are cleared as well; only the rejected lines outlast the refusal.
    QVERIFY(!fixture.Find<QAction>(kSaveAction).isEnabled());
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 2);
    QCOMPARE(fixture.Cell(0, 1), QString());
    QCOMPARE(fixture.Window().State().CategoryLines(0).size(), 0u);
}

void LoadTest::aHeaderAloneEmptiesTheRejectedLinesAndFillsTheBar() {
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    fixture.Load(fixture.Database("Header.txt", {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION"}));
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 0);
    // The header counts as a line, so the bar runs to 1 and ends full even without records.
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).maximum(), 1);
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 1);
    QVERIFY(fixture.Find<QAction>(kSaveAction).isEnabled());  // kept from the load before
    // Without records the summary stays blank; it does not show the "0" that a load with records
    // gives to an unused category.
    QCOMPARE(fixture.Cell(0, 1), QString());
}

// Qt Test pairs this with the test of the same name by the _data suffix and runs that test once
// for each row.
void LoadTest::readFailuresAppearInTheErrorBox_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("message");
    // The path is known only once the fixture has its folder, so %1 is filled in by the test. The
    // Cyrillic name checks that such a path reaches the message intact.
    QTest::newRow("missing file") << "Нет файла.txt" << false
                                  << "Cannot open file \"%1\". No such file or directory.";
    QTest::newRow("empty file") << "Empty.txt" << true << "List index out of bounds (0)";
}

void LoadTest::readFailuresAppearInTheErrorBox() {
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QString, message);
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    if (create) {
        QFile(fixture.FilePath(name)).open(QIODevice::WriteOnly);
    }
    BoxCatcher boxes;
    fixture.Load(fixture.FilePath(name));
    QCOMPARE(boxes.Boxes().size(), 1u);
    if (message.contains(QStringLiteral("%1"))) {
        // Only the row with a placeholder gets here; arg() on a text without one prints a warning.
        message = message.arg(fixture.FilePath(name));
    }
    QCOMPARE(boxes.Boxes().front().text, message);
    QCOMPARE(boxes.Boxes().front().icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes().front().title, QStringLiteral("VelotrapCSV"));
    // The reset had happened; the rejected lines and "Save CSV files" stay as they were.
    QCOMPARE(fixture.Cell(0, 1), QString());
    QCOMPARE(Rows(fixture.Find<QListView>(kRejectedList)), 2);
    QVERIFY(fixture.Find<QAction>(kSaveAction).isEnabled());
    QVERIFY(fixture.Find<QAction>(kLoadAction).isEnabled());
}

void LoadTest::aConversionErrorStopsTheLoadAndKeepsWhatCameBefore() {
    WindowFixture fixture;
    // Records 1 and 2 are counted, 3 is rejected for its missing comment and 4 fails on its type.
    // Records 5 and 6 would raise the count to 3 and the rejected lines to two if the load went
    // on.
    const QString database = fixture.Database("SpeedCam.txt", {
                                                                  "IDX,X,Y,TYPE,SPEED,A,B",
                                                                  "1,1,2,1,60,0,0 //a",
                                                                  "2,1,2,1,90,0,0 //b",
                                                                  "3,1,2,1,60,0,0",
                                                                  "4,1,2,тип,60,0,0 //c",
                                                                  "5,1,2,1,60,0,0 //d",
                                                                  "6,1,2,1,60,0,0",
                                                              });
    BoxCatcher boxes;
    fixture.Load(database);
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text, QStringLiteral("'тип' is not a valid integer value."));
    QCOMPARE(boxes.Boxes().front().icon, QMessageBox::Critical);
    // Unlike a file that cannot be read, a load that fails midway still fills the summary with
    // what it had counted.
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("2"));
    QCOMPARE(fixture.Cell(0, 7), QStringLiteral("1"));
    QCOMPARE(fixture.Cell(0, 10), QStringLiteral("1"));
    QCOMPARE(fixture.RejectedShown(), std::vector<QString>({"3,1,2,1,60,0,0"}));
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).maximum(), 7);
    // The bar stops at the index of the failing line, with the header as 0, out of a total of
    // seven lines.
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 4);
    QVERIFY(fixture.Find<QAction>(kSaveAction).isEnabled());
    QVERIFY(fixture.Find<QAction>(kLoadAction).isEnabled());
}

void LoadTest::theBarIsPaintedAtTheFailingLine() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    window.SetEventRoundInterval(std::chrono::microseconds(0));
    // A hidden window gets no paint events, so it must be on screen before the load starts.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Line 21 of 25 fails, one line after the round of events at line 20.
    std::vector<std::string> lines = LongDatabase(24);
    // Index 21 is record 21, as the header is at 0. Because 21 is not a multiple of ten, a paint
    // at 21 can't come from a regular round.
    lines[21] = "21,37.6,55.7,radar,60,0,0 //Москва";
    auto& bar = fixture.Find<QProgressBar>(kProgressBar);
    PaintedValues painted(bar);
    BoxCatcher boxes;
    fixture.Load(fixture.Database("SpeedCam.txt", lines));
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(bar.value(), 21);
    // Setting the value only schedules a repaint, which may arrive after Load returns, so this
    // keeps events running until it does.
    QTRY_COMPARE(painted.Last(), 21);
    QVERIFY(painted.Seen(20));
}

void LoadTest::eventRoundsAreSpacedInTime() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    // An hour is longer than the load takes, so after the first round no other comes due.
    window.SetEventRoundInterval(std::chrono::hours(1));
    std::vector<int> positions;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (window.Loading()) {
            positions.push_back(fixture.Find<QProgressBar>(kProgressBar).value());
        }
    });
    watcher.start();
    fixture.Load(fixture.Database("Long.txt", LongDatabase(2000, 7)));
    watcher.stop();
    // Only the first tenth line ran a round; the bar shows full at the end all the same.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QCOMPARE(positions, std::vector<int>({10}));
    QCOMPARE(fixture.Find<QProgressBar>(kProgressBar).value(), 2001);
}

void LoadTest::closingTheWindowStopsALoad() {
    WindowFixture fixture;
    MainWindow& window = fixture.Window();
    // The window has to be visible first, or the isVisible check after the load would hold without
    // any close.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxCatcher boxes;
    fixture.Load(fixture.Database("Long.txt", LongDatabase(2000)), [&window] { window.close(); });
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Loading());
    QCOMPARE(window.State().CategoryLines(0).size(), 9u);
    QCOMPARE(boxes.Boxes().size(), 0u);
}

// Creates the QApplication that widgets need and runs the private slots. The class is defined in a
// .cpp file, so its moc output has to be included here for the Q_OBJECT code to link.
QTEST_MAIN(LoadTest)
#include "load_test.moc"
