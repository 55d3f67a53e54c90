// "Save CSV files": the files in the folder csv beside the program and the closing message.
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

// "<missing>" sets a file that can't be opened apart from an empty one, and shows up as such when
// a comparison fails.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class SaveTest : public QObject {
    Q_OBJECT

private slots:
    void tickedCategoriesAreWrittenIntoCsvBesideTheProgram();
    void aFailureIsShownInTheErrorBoxAndNoClosingMessage();
    void iconsAndSoundsComeFromTheLibrariesBesideTheProgram();
};

void SaveTest::tickedCategoriesAreWrittenIntoCsvBesideTheProgram() {
    WindowFixture fixture;
    fixture.Find<QRadioButton>(kRussianButton).setChecked(true);
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    const QString csv = fixture.FilePath("csv");
    QDir().mkpath(csv);
    // The temporary QFile closes at once and leaves an empty file behind. It must be gone after
    // the save: the listing below names only the new files.
    QFile(csv + "/old.csv").open(QIODevice::WriteOnly);

    for (int row : {0, 5, 6}) {
        fixture.Find<QTableWidget>(kSummaryView).item(row, 0)->setCheckState(Qt::Checked);
    }
    // Has to exist before the click, since the box comes up while click() is still running.
    BoxCatcher boxes;
    fixture.Find<QPushButton>(kSaveButton).click();

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text,
             ClosingBox(fixture, "csv", "Files created in folder CSV!"));
    QCOMPARE(boxes.Boxes().front().icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.Boxes().front().title, QStringLiteral("VelotrapCSV"));
    // Row 6 is ticked but empty; the zone at 30 has no column and so no file.
    QCOMPARE(FilesIn(csv), QStringList({"radar.csv", "skorostnoy_rezhim60.csv"}));
    // Compared byte for byte, so the code page, the "\r\n" after each line and the double blank
    // before the 5 count too.
    QCOMPARE(Contents(csv + "/radar.csv"),
             QByteArray::fromStdString(
                 Cp1251("37.61,55.75,Москва @60,\"[Москва --- ул. Ленина]\"\r\n"
                        "37.62,55.76,Москва @60,\"[Москва --- Тверская  5]\"\r\n")));
    QCOMPARE(Contents(csv + "/skorostnoy_rezhim60.csv"),
             QByteArray::fromStdString(Cp1251("49.12,55.78,Казань @60,\"[Казань --- зона]\"\r\n")));
}

void SaveTest::aFailureIsShownInTheErrorBoxAndNoClosingMessage() {
    WindowFixture fixture;
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    // A file named csv stands where the folder should be.
    QFile(fixture.FilePath("csv")).open(QIODevice::WriteOnly);
    fixture.Find<QTableWidget>(kSummaryView).item(0, 0)->setCheckState(Qt::Checked);
    BoxCatcher boxes;
    fixture.Find<QPushButton>(kSaveButton).click();

    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("VelotrapCSV"));
    // Only the two ends of the text are compared; what stands between them, such as a system's
    // error number, is left open.
    QVERIFY2(box.text.startsWith(QStringLiteral("I/O error ")) && box.text.endsWith('.'),
             qPrintable(box.text));
    // The failed save must leave the obstacle as it was, neither deleting it nor putting a folder
    // in its place.
    QVERIFY(QFileInfo(fixture.FilePath("csv")).isFile());
    // The working state is untouched: saving again after the obstacle is gone works.
    QFile::remove(fixture.FilePath("csv"));
    // The same window saves again with no new load and no new tick, so the row ticked before must
    // still be ticked. The catcher is the same too and now counts two boxes.
    fixture.Find<QPushButton>(kSaveButton).click();
    QCOMPARE(boxes.Boxes().size(), 2u);
    QCOMPARE(boxes.Boxes().back().text, ClosingBox(fixture, "csv", "Files created in folder CSV!"));
    QCOMPARE(FilesIn(fixture.FilePath("csv")), QStringList({"radar.csv"}));
}

void SaveTest::iconsAndSoundsComeFromTheLibrariesBesideTheProgram() {
    WindowFixture fixture;
    for (const char* library : {"icons.dll", "sound.dll"}) {
        // The macro must expand to a string literal, which the compiler joins with the "/" after
        // it. QFile::copy doesn't overwrite: it returns false if the target exists.
        QVERIFY(QFile::copy(QStringLiteral(VELOTRAP_PROGRAM_DIR "/") + library,
                            fixture.FilePath(library)));
    }
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QVERIFY(fixture.Find<QCheckBox>(kIconsBox).isEnabled() &&
            fixture.Find<QCheckBox>(kSoundBox).isEnabled());
    fixture.Find<QCheckBox>(kIconsBox).setChecked(true);
    fixture.Find<QCheckBox>(kSoundBox).setChecked(true);
    for (int row : {0, 5}) {
        fixture.Find<QTableWidget>(kSummaryView).item(row, 0)->setCheckState(Qt::Checked);
    }
    BoxCatcher boxes;
    fixture.Find<QPushButton>(kSaveButton).click();

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text,
             ClosingBox(fixture, "csv", "Files created in folder CSV!"));
    const QString csv = fixture.FilePath("csv");
    // Two ticked rows times three files each: icon, data and sound. Beside CSV files the icons are
    // written as bmp.
    QCOMPARE(FilesIn(csv),
             QStringList({"radar.bmp", "radar.csv", "radar.wav", "skorostnoy_rezhim60.bmp",
                          "skorostnoy_rezhim60.csv", "skorostnoy_rezhim60.wav"}));
    const QByteArray icon = Contents(csv + "/radar.bmp");
    QVERIFY(icon.startsWith("BM"));
    // A 14-byte file header, a 40-byte info header and a palette of 256 * 4 = 1024 bytes make
    // 1078; 24 * 24 = 576 pixels of one byte each bring the file to 1654. Rows of 24 bytes are a
    // multiple of four, so BMP adds no padding.
    QCOMPARE(icon.size(), 1078 + 24 * 24);
    QVERIFY(Contents(csv + "/skorostnoy_rezhim60.wav").startsWith("RIFF"));
}

QTEST_MAIN(SaveTest)
#include "save_test.moc"
