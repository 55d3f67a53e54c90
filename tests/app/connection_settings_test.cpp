// The window's settings: config.ini read at start-up before the update check, and again each
// time the connection settings dialog behind BitBtn4 has closed.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/http_test_server.h"
#include "../support/temp_dir.h"
#include "app/main_window.h"
#include "app/proxy_dialog.h"

namespace velotrap::app {

using velotrap::testing::Reply;
using velotrap::testing::RequestLine;
using velotrap::testing::TestServer;

class ConnectionSettingsTest : public QObject {
    Q_OBJECT

private:
    void WriteConfig(const std::string& bytes) const {
        velotrap::testing::WriteFile(folder_->path() / "config.ini", bytes);
    }
    // A window over the test's program folder that reads config.ini there.
    std::unique_ptr<MainWindow> OpenWindow() const {
        return std::make_unique<MainWindow>(
            MainWindowSetup{PortableLayout(folder_->path()), folder_->path() / "password.key"});
    }

    std::unique_ptr<velotrap::testing::TempDir> folder_;

private slots:
    void init() { folder_ = std::make_unique<velotrap::testing::TempDir>(); }

    // Without config.ini start-up checks for updates, straight to the server. The reading is the
    // program's own; only the list's address is turned to a local server.
    void startUpWithoutConfigChecksForUpdatesDirectly() {
        TestServer server([](const std::string&) { return Reply("200 OK", "no block here"); });
        MainWindow window(
            MainWindowSetup{PortableLayout(folder_->path()), folder_->path() / "password.key",
                            [&server](const std::filesystem::path& programFolder,
                                      const std::filesystem::path& keyFile) {
                                Settings settings = ReadSettings(programFolder, keyFile);
                                settings.updateUrl = server.Url("/update.txt");
                                return settings;
                            }});
        QVERIFY(!window.CurrentSettings().useProxy);
        QVERIFY(window.CurrentSettings().checkAtStartup);
        QCOMPARE(window.Updates().Client().Proxy().host, std::string());
        QCOMPARE(window.Updates().Client().Proxy().port, 0);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(RequestLine(requests[0]), std::string("GET /update.txt HTTP/1.1"));
    }

    void startUpReadsTheFileBeforeTheUpdateCheck() {
        WriteConfig(
            "[common]\r\nuseproxy=1\r\ncheckupdate=0\r\n[internet]\r\nproxy=proxy.example\r\n"
            "port=$C38\r\nusername=user\r\npass=plain\r\nupdateurl=http://127.0.0.1:1/u.txt\r\n");
        const auto window = OpenWindow();
        const UpdateChecker& updates = window->Updates();
        QVERIFY(window->CurrentSettings().useProxy);
        QVERIFY(!window->CurrentSettings().checkAtStartup);
        // With the check off, start-up fetched nothing: the list's address would have failed.
        QVERIFY(updates.Remote().Url.empty());
        const ProxySettings& proxy = updates.Client().Proxy();
        QVERIFY(proxy.basicAuthentication);
        QCOMPARE(proxy.host, std::string("proxy.example"));
        QCOMPARE(proxy.port, 3128);
        QCOMPARE(proxy.userName, std::string("user"));
        QCOMPARE(proxy.password, std::string("plain"));
        QCOMPARE(updates.Local().Url, std::string("http://127.0.0.1:1/u.txt"));
    }

    // BitBtn4 opens the dialog modally; once it has closed, the window has read the file again.
    void connectionButtonOpensTheDialogAndRereads() {
        WriteConfig("[common]\r\ncheckupdate=0\r\n");
        const auto window = OpenWindow();
        window->show();
        auto* button = window->findChild<QPushButton*>("BitBtn4");
        QVERIFY(button != nullptr && button->isEnabled());
        bool dialogSeen = false;
        QFont dialogFont;
        QTimer::singleShot(0, [&dialogSeen, &dialogFont] {
            auto* dialog = qobject_cast<ProxyDialog*>(QApplication::activeModalWidget());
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
        button->click();
        QVERIFY(dialogSeen);
        // Its controls are laid out for the window's font.
        QCOMPARE(dialogFont, window->font());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        const UpdateChecker& updates = window->Updates();
        QVERIFY(window->CurrentSettings().useProxy);
        QCOMPARE(updates.Client().Proxy().host, std::string("10.1.2.3"));
        QCOMPARE(updates.Client().Proxy().port, 3128);
        QCOMPARE(updates.Client().Proxy().password, std::string("s3cret"));
    }
};

}  // namespace velotrap::app

QTEST_MAIN(velotrap::app::ConnectionSettingsTest)
#include "connection_settings_test.moc"
