// The window of an installed program: it lies in <root>/usr/bin of an unpacked install, reads
// config.ini from the user's configuration folder and saves into the user's data folder.
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/message_boxes.h"
#include "app/window_names.h"
#include "core/io/program_layout.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

namespace {

namespace fs = std::filesystem;

fs::path Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void WriteText(const fs::path& path, const QByteArray& bytes) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", path.c_str());
    }
}

// Every entry under a folder with its size: what a run must leave unchanged.
QStringList Tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + " " + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

}  // namespace

class InstalledLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsTheConfigurationFolderAndSavesIntoTheDataFolder();
    void theClosingMessageOpensTheOutputFolder();
    void aFolderThatCannotBeOpenedIsNamed();

private:
    MainWindow& StartWindow();
    void LoadAndTickRadar(MainWindow& window);
    // Puts an `xdg-open` first on the search path that notes what it is asked to open and
    // exits with `status`.
    void InstallOpener(int status);
    // What the opener was asked to open, one line each.
    QStringList Opened() const;
    // Saves and presses "Open folder" in the closing box, then waits until `count` boxes have
    // been shown (OK pressed in those after it) or a while has passed; returns their texts.
    // `okWasDefault_` tells whether OK was the closing box's default button.
    QStringList SaveAndOpenTheFolder(MainWindow& window, qsizetype count);

    std::unique_ptr<QTemporaryDir> work_;
    fs::path root_;
    ProgramLayout layout_;
    FileDialogAnswerer files_;
    std::unique_ptr<MainWindow> window_;
    fs::path openerFolder_;
    QByteArray path_;
    bool okWasDefault_ = false;
};

void InstalledLayoutTest::init() {
    work_ = std::make_unique<QTemporaryDir>();
    const fs::path work = Local(work_->path());
    root_ = work / "root";
    const fs::path shared = root_ / "usr" / "share" / "velotrap";
    fs::create_directories(root_ / "usr" / "bin");
    fs::create_directories(shared);
    for (const char* library : {"icons.dll", "sound.dll"}) {
        fs::copy_file(fs::path(VELOTRAP_PROGRAM_DIR) / library, shared / library);
    }
    WriteText(shared / kInstalledMarker, "");
    const UserFolders user{(work / "home").string(), (work / "config").string(),
                           (work / "data").string()};
    layout_ = DecideLayout(root_ / "usr" / "bin", user);
    // As start-up does.
    CreateConfigFolder(layout_);
    CreateDataFolder(layout_);
    openerFolder_ = work / "bin";
    fs::create_directories(openerFolder_);
    path_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(openerFolder_.c_str()) + ":" + path_);
}

void InstalledLayoutTest::cleanup() {
    qputenv("PATH", path_);
    window_.reset();
    work_.reset();
}

void InstalledLayoutTest::InstallOpener(int status) {
    const fs::path opener = openerFolder_ / "xdg-open";
    WriteText(opener,
              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\nexit " +
                  QByteArray::number(status) + "\n");
    fs::permissions(opener, fs::perms::owner_all);
}

QStringList InstalledLayoutTest::Opened() const {
    QFile file(QFile::decodeName((openerFolder_ / "opened.txt").c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList InstalledLayoutTest::SaveAndOpenTheFolder(MainWindow& window, qsizetype count) {
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        texts << box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QString::fromLatin1(kOpenFolderCaption)) {
                okWasDefault_ = box->defaultButton() == box->button(QMessageBox::Ok);
                button->click();
                return;
            }
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    okWasDefault_ = false;
    window.findChild<QPushButton*>(kSaveButton)->click();
    // The opener runs while the window goes on: its message comes later, if at all.
    static_cast<void>(QTest::qWaitFor([&] { return texts.size() >= count; }, 5000));
    QTest::qWait(200);
    poll.stop();
    return texts;
}

MainWindow& InstalledLayoutTest::StartWindow() {
    window_ = std::make_unique<MainWindow>(
        MainWindowSetup{layout_, layout_.configFolder / "password.key"});
    const QString database = work_->filePath("SpeedCam.txt");
    WriteDatabase(database, SampleDatabase());
    files_.Answer(database);
    return *window_;
}

void InstalledLayoutTest::LoadAndTickRadar(MainWindow& window) {
    window.findChild<QPushButton*>(kLoadButton)->click();
    window.findChild<QTableWidget*>(kSummaryView)->item(0, 0)->setCheckState(Qt::Checked);
}

void InstalledLayoutTest::readsTheConfigurationFolderAndSavesIntoTheDataFolder() {
    QVERIFY(layout_.installed);
    WriteText(layout_.configFolder / "config.ini",
              "[common]\r\ncheckupdate=0\r\nuseproxy=1\r\n[internet]\r\nproxy=proxy.example.net\r\n"
              "port=3128\r\n");
    // A config.ini in the data folder, or beside the program, is not the one read.
    WriteText(layout_.dataFolder / "config.ini", "[internet]\r\nproxy=data.example.net\r\n");
    WriteText(root_ / "usr" / "bin" / "config.ini", "[common]\r\ncheckupdate=1\r\n");
    const QString root = QFile::decodeName(root_.c_str());
    const QStringList before = Tree(root);

    MainWindow& window = StartWindow();
    QCOMPARE(window.CurrentSettings().checkAtStartup, false);
    QCOMPARE(window.CurrentSettings().proxy.host, std::string("proxy.example.net"));
    QCOMPARE(window.CurrentSettings().proxy.port, 3128);

    // The libraries come from the shared folder.
    auto* icons = window.findChild<QCheckBox*>(kIconsBox);
    auto* sound = window.findChild<QCheckBox*>(kSoundBox);
    QVERIFY(icons->isEnabled());
    QVERIFY(sound->isEnabled());
    LoadAndTickRadar(window);
    icons->setChecked(true);
    sound->setChecked(true);
    BoxCatcher boxes;
    window.findChild<QPushButton*>(kSaveButton)->click();

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text,
             QStringLiteral("Files created in folder CSV!\nFolder: ") +
                 QFile::decodeName((layout_.dataFolder / "csv" / "").c_str()));
    const QString csv = QFile::decodeName((layout_.dataFolder / "csv").c_str());
    QCOMPARE(QDir(csv).entryList(QDir::Files, QDir::Name),
             QStringList({"radar.bmp", "radar.csv", "radar.wav"}));
    QCOMPARE(Tree(root), before);
}

void InstalledLayoutTest::theClosingMessageOpensTheOutputFolder() {
    WriteText(layout_.configFolder / "config.ini", "[common]\r\ncheckupdate=0\r\n");
    InstallOpener(0);
    MainWindow& window = StartWindow();
    LoadAndTickRadar(window);

    const QStringList texts = SaveAndOpenTheFolder(window, 2);
    QVERIFY(okWasDefault_);
    const QString csv = QFile::decodeName((layout_.dataFolder / "csv" / "").c_str());
    QCOMPARE(Opened(), QStringList{csv});
    // The folder was opened: no message follows the closing one.
    QCOMPARE(texts, QStringList{"Files created in folder CSV!\nFolder: " + csv});
}

void InstalledLayoutTest::aFolderThatCannotBeOpenedIsNamed() {
    WriteText(layout_.configFolder / "config.ini", "[common]\r\ncheckupdate=0\r\n");
    MainWindow& window = StartWindow();
    LoadAndTickRadar(window);
    const QString csv = QFile::decodeName((layout_.dataFolder / "csv" / "").c_str());
    const QStringList named = {"Files created in folder CSV!\nFolder: " + csv,
                               "Cannot open folder " + csv};

    // No opener on the search path at all.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(openerFolder_.c_str()));
    QCOMPARE(SaveAndOpenTheFolder(window, 2), named);
    qputenv("PATH", path);

    // An opener that finds nothing to open a folder with.
    InstallOpener(3);
    QCOMPARE(SaveAndOpenTheFolder(window, 2), named);
    QCOMPARE(Opened(), QStringList{csv});
}

QTEST_MAIN(InstalledLayoutTest)
#include "installed_layout_test.moc"
