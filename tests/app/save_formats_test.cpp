// The save button's context menu: "Save GPX files", "Save KML files" and "Save OV2 files", each
// into its own folder with the same ticks and options as "Save CSV files".
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "app/window_names.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

namespace {

// Lists plain files only, sorted by name; a folder that doesn't exist gives an empty list.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Returns the first action with exactly this text, or null when the button has none.
QAction* ActionCalled(QPushButton& button, const QString& text) {
    for (QAction* action : button.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

// Keeps no state between tests: each one builds its own WindowFixture.
class SaveFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void theSaveButtonOffersTheOtherFormatsWhenSavingIsPossible();
    void eachFormatWritesItsOwnFolder();
    void camerasLeftOutAreCountedInTheClosingMessage();
};

void SaveFormatsTest::theSaveButtonOffersTheOtherFormatsWhenSavingIsPossible() {
    WindowFixture fixture;
    auto& button = fixture.Find<QPushButton>(kSaveButton);
    QCOMPARE(button.text(), QStringLiteral("Save CSV files"));
    // With this policy the context menu is built from the button's own actions(), so the loops
    // over them check the menu itself, order included.
    QCOMPARE(button.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction* action : button.actions()) {
        texts << action->text();
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    }
    QCOMPARE(texts, QStringList({"Save GPX files", "Save KML files", "Save OV2 files"}));

    // Loading a database is enough to enable the button and its menu; no category is ticked yet.
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QVERIFY(button.isEnabled());
    for (QAction* action : button.actions()) {
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    }
}

void SaveFormatsTest::eachFormatWritesItsOwnFolder() {
    WindowFixture fixture;
    for (const char* library : {"icons.dll", "sound.dll"}) {
        QVERIFY(QFile::copy(QStringLiteral(VELOTRAP_PROGRAM_DIR "/") + library,
                            fixture.FilePath(library)));
    }
    fixture.Find<QRadioButton>(kRussianButton).setChecked(true);
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    fixture.Find<QCheckBox>(kIconsBox).setChecked(true);
    for (int row : {0, 5}) {
        fixture.Find<QTableWidget>(kSummaryView).item(row, 0)->setCheckState(Qt::Checked);
    }
    auto& button = fixture.Find<QPushButton>(kSaveButton);
    const std::pair<QString, QString> formats[] = {{"gpx", "png"}, {"kml", "png"}, {"ov2", "bmp"}};
    for (const auto& [format, icon] : formats) {
        QAction* const action = ActionCalled(button, "Save " + format.toUpper() + " files");
        QVERIFY(action != nullptr);
        // Made anew for each format, and before the trigger, so that it holds just the one box
        // this save raises.
        BoxCatcher boxes;
        action->trigger();
        QCOMPARE(boxes.Boxes().size(), 1u);
        QCOMPARE(boxes.Boxes().front().text,
                 ClosingBox(fixture, format, "Files created in folder " + format.toUpper() + "!"));
        QCOMPARE(boxes.Boxes().front().icon, QMessageBox::NoIcon);
        // Two ticked rows give two files each, data and icon, hence four names. They are sorted
        // because the folder listing is: for ov2, radar.bmp comes before radar.ov2.
        QStringList expected = {"radar." + format, "radar." + icon, "skorostnoy_rezhim60." + format,
                                "skorostnoy_rezhim60." + icon};
        expected.sort();
        QCOMPARE(FilesIn(fixture.FilePath(format)), expected);
    }
    QVERIFY(!QFileInfo::exists(fixture.FilePath("csv")));
    QFile gpx(fixture.FilePath("gpx/radar.gpx"));
    QVERIFY(gpx.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(gpx.readAll());
    // The CSV save writes these coordinates as 37.61,55.75; here the first number must end up as
    // lon and the second as lat.
    QVERIFY2(text.contains(QStringLiteral("<wpt lat=\"55.75\" lon=\"37.61\"><name>Москва</name>")),
             qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("<wpt ")), 2);
}

void SaveFormatsTest::camerasLeftOutAreCountedInTheClosingMessage() {
    WindowFixture fixture;
    // Only the first camera can be written: 95.75 lies beyond the latitude limit of 90, and "east"
    // is no number. Both count as left out, hence the 2 in the message.
    fixture.Load(fixture.Database(
        "SpeedCam.txt", {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", "1,37.61,55.75,1,60,1,90 //a",
                         "2,37.61,95.75,1,60,1,90 //b", "3,east,55.75,1,60,1,90 //c"}));
    fixture.Find<QTableWidget>(kSummaryView).item(0, 0)->setCheckState(Qt::Checked);
    BoxCatcher boxes;
    ActionCalled(fixture.Find<QPushButton>(kSaveButton), "Save OV2 files")->trigger();
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text,
             ClosingBox(fixture, "ov2",
                        "Files created in folder OV2!\n"
                        "2 cameras left out: bad or out-of-range coordinates"));
    // Room for a single record: in the OV2 format a type byte, a four-byte length and two
    // four-byte coordinates make 13, and the other 2 hold a one-character text and its closing
    // zero.
    QCOMPARE(QFileInfo(fixture.FilePath("ov2/radar.ov2")).size(), 13 + 2);
}

QTEST_MAIN(SaveFormatsTest)
#include "save_formats_test.moc"
