#include "app/connection_shell.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/proxy_dialog.h"

namespace velotrap::app {

class ConnectionShellTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path Folder() const {
        return QFile::encodeName(folder_->path()).toStdString();
    }
    void WriteConfig(const std::string& bytes) const {
        std::ofstream(Folder() / "config.ini", std::ios::binary) << bytes;
    }
    // A window over the test's program folder, with the shell's steps and an update check
    // that only counts its runs.
    std::unique_ptr<TfrmMain> OpenWindow() {
        ShellHandlers handlers;
        shell_->Install(handlers);
        handlers.checkUpdate = [this](TfrmMain&) { ++updateChecks_; };
        return std::make_unique<TfrmMain>(MainWindowSetup{Folder(), handlers});
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ConnectionShell> shell_;
    int updateChecks_ = 0;

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        shell_ = std::make_unique<ConnectionShell>(Folder() / "password.key");
        updateChecks_ = 0;
    }

    void startUpWithoutConfigChecksForUpdatesDirectly() {
        const auto window = OpenWindow();
        QVERIFY(!window->UseProxy);
        QVERIFY(window->CheckUpdate);
        QCOMPARE(updateChecks_, 1);
        QCOMPARE(shell_->Settings().proxy.host, std::string());
        QCOMPARE(shell_->Settings().proxy.port, 0);
    }

    void startUpReadsTheFileBeforeTheUpdateCheck() {
        WriteConfig(
            "[common]\r\nuseproxy=1\r\ncheckupdate=0\r\n[internet]\r\nproxy=proxy.example\r\n"
            "port=$C38\r\nusername=user\r\npass=plain\r\nupdateurl=http://127.0.0.1:1/u.txt\r\n");
        const auto window = OpenWindow();
        QVERIFY(window->UseProxy);
        QVERIFY(!window->CheckUpdate);
        QCOMPARE(updateChecks_, 0);
        const Configuration& settings = shell_->Settings();
        QVERIFY(settings.proxy.basicAuthentication);
        QCOMPARE(settings.proxy.host, std::string("proxy.example"));
        QCOMPARE(settings.proxy.port, 3128);
        QCOMPARE(settings.proxy.userName, std::string("user"));
        QCOMPARE(settings.proxy.password, std::string("plain"));
        QCOMPARE(settings.updateUrl, std::optional<std::string>("http://127.0.0.1:1/u.txt"));
    }

    // BitBtn4 opens the dialog modally; once it has closed, the window has read the file again.
    void connectionButtonOpensTheDialogAndRereads() {
        const auto window = OpenWindow();
        window->show();
        QVERIFY(window->BitBtn4->isEnabled());
        bool dialogSeen = false;
        QFont dialogFont;
        QTimer::singleShot(0, [&dialogSeen, &dialogFont] {
            auto* dialog = qobject_cast<TfrmProxyParam*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            dialogSeen = true;
            dialogFont = dialog->font();
            dialog->findChild<QCheckBox*>("cbUseProxy")->setChecked(true);
            dialog->findChild<QLineEdit*>("leProxyHost")->setText("10.1.2.3");
            dialog->findChild<QLineEdit*>("leProxyPort")->setText("3128");
            dialog->findChild<QLineEdit*>("leProxyPassword")->setText("s3cret");
            dialog->close();
        });
        window->BitBtn4->click();
        QVERIFY(dialogSeen);
        // Its controls are laid out for the window's font.
        QCOMPARE(dialogFont, window->font());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(window->UseProxy);
        QCOMPARE(shell_->Settings().proxy.host, std::string("10.1.2.3"));
        QCOMPARE(shell_->Settings().proxy.port, 3128);
        QCOMPARE(shell_->Settings().proxy.password, std::string("s3cret"));
    }
};

}  // namespace velotrap::app

QTEST_MAIN(velotrap::app::ConnectionShellTest)
#include "connection_shell_test.moc"
