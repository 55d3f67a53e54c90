// The window of an installed program: it lies in <root>/usr/bin of an unpacked install, reads
// config.ini from the user's configuration folder and saves into the user's data folder.
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/message_boxes.h"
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

public slots:
    // Stands in for the file manager: file URLs the window asks to open land here.
    void OpenUrl(const QUrl& url) { opened_ << url; }

private slots:
    void init();
    void cleanup();
    void readsTheConfigurationFolderAndSavesIntoTheDataFolder();
    void theClosingMessageOpensTheOutputFolder();

private:
    MainWindow& StartWindow();
    void LoadAndTickRadar(MainWindow& window);

    std::unique_ptr<QTemporaryDir> work_;
    fs::path root_;
    ProgramLayout layout_;
    FileDialogAnswerer files_;
    std::unique_ptr<MainWindow> window_;
    QList<QUrl> opened_;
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
    opened_.clear();
}

void InstalledLayoutTest::cleanup() {
    window_.reset();
    work_.reset();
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
    window.findChild<QPushButton*>("BitBtn2")->click();
    window.findChild<QTableWidget*>("lvSummary")->item(0, 0)->setCheckState(Qt::Checked);
}

void InstalledLayoutTest::readsTheConfigurationFolderAndSavesIntoTheDataFolder() {
    QVERIFY(layout_.installed);
    WriteText(layout_.ConfigFile(),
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
    auto* icons = window.findChild<QCheckBox*>("cbIcons");
    auto* sound = window.findChild<QCheckBox*>("cbSound");
    QVERIFY(icons->isEnabled());
    QVERIFY(sound->isEnabled());
    LoadAndTickRadar(window);
    icons->setChecked(true);
    sound->setChecked(true);
    BoxCatcher boxes;
    window.findChild<QPushButton*>("BitBtn1")->click();

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text, QStringLiteral("Files created in folder CSV!"));
    const QString csv = QFile::decodeName((layout_.dataFolder / "csv").c_str());
    QCOMPARE(QDir(csv).entryList(QDir::Files, QDir::Name),
             QStringList({"radar.bmp", "radar.csv", "radar.wav"}));
    QCOMPARE(Tree(root), before);
    QVERIFY(opened_.isEmpty());
}

void InstalledLayoutTest::theClosingMessageOpensTheOutputFolder() {
    WriteText(layout_.ConfigFile(), "[common]\r\ncheckupdate=0\r\n");
    QDesktopServices::setUrlHandler("file", this, "OpenUrl");
    MainWindow& window = StartWindow();
    LoadAndTickRadar(window);

    bool okIsDefault = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QString::fromLatin1(kOpenFolderCaption)) {
                button->click();
            }
        }
    });
    poll.start();
    window.findChild<QPushButton*>("BitBtn1")->click();
    poll.stop();
    QDesktopServices::unsetUrlHandler("file");

    QVERIFY(okIsDefault);
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(fs::path(Local(opened_.front().toLocalFile())).lexically_normal(),
             (layout_.dataFolder / "csv" / "").lexically_normal());
}

QTEST_MAIN(InstalledLayoutTest)
#include "installed_layout_test.moc"
