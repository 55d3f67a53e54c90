// The update check as start-up runs it: before the window shows, the question under the
// window's caption, the archive beside the program, and the one failure message.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "../support/http_test_server.h"
#include "../support/temp_dir.h"
#include "app/app_title.h"
#include "app/update_action.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using velotrap::testing::ReadFile;
using velotrap::testing::Reply;
using velotrap::testing::RequestLine;
using velotrap::testing::TestServer;

namespace {

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool windowVisible = false;
};

// Answers every message box while it lives: a question with `answer`, any other box with OK.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    const std::vector<BoxSeen>& Boxes() const { return boxes_; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        bool windowVisible = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            windowVisible |= qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible();
        }
        boxes_.push_back(
            {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), windowVisible});
        box->button(box->button(answer_) != nullptr ? answer_ : QMessageBox::Ok)->click();
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
    std::vector<BoxSeen> boxes_;
};

// Start-up handlers as the program's, with the update list at `url`.
ShellHandlers HandlersFor(const std::string& url) {
    ShellHandlers handlers;
    handlers.readConfig = [url](TfrmMain& window) {
        window.CheckUpdate = true;
        window.LocalInfo.Url = url;
    };
    handlers.checkUpdate = CheckUpdateExecute;
    return handlers;
}

const QString kCaption = QStringLiteral("Velotrap (ver. 1.2.0.9)");

}  // namespace

class UpdateActionTest : public QObject {
    Q_OBJECT

private slots:
    void newerVersionIsAskedForAndSavedBesideTheProgram() {
        TestServer server([&server](const std::string& request) {
            if (RequestLine(request).find("/update.txt") != std::string::npos) {
                return Reply("200 OK", "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>" +
                                           server.Url("/Velotrap_1.2.0.10.zip") +
                                           "</url>\r\n[/velotrap]\r\n");
            }
            return Reply("200 OK", "new version's archive");
        });
        BoxAnswerer answerer(QMessageBox::Yes);
        velotrap::app::testing::WindowFixture fixture(HandlersFor(server.Url("/update.txt")));

        const auto& boxes = answerer.Boxes();
        QCOMPARE(boxes.size(), std::size_t{2});
        QCOMPARE(boxes[0].title, kCaption);
        QCOMPARE(boxes[0].text, QString::fromUtf8("Найдена новая версия: 1.2.0.10\nСкачать?"));
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QCOMPARE(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(boxes[1].title, kApplicationTitle);
        QCOMPARE(boxes[1].text, QString::fromUtf8("Файл сохранен под именем Velotrap_NEW.zip"));
        QVERIFY(!boxes[0].windowVisible && !boxes[1].windowVisible);

        const auto archive =
            std::filesystem::path(QFile::encodeName(fixture.ProgramFolder()).toStdString()) /
            "Velotrap_NEW.zip";
        QCOMPARE(ReadFile(archive), std::string("new version's archive"));
        QCOMPARE(fixture.Window().RemoteInfo.Version, MakeVersion(1, 2, 0, 10));
    }

    void answeringNoDownloadsNothing() {
        TestServer server([&server](const std::string&) {
            return Reply("200 OK", "[velotrap]<ver>2.0.0.0</ver><url>" + server.Url("/a.zip") +
                                       "</url>[/velotrap]");
        });
        BoxAnswerer answerer(QMessageBox::No);
        velotrap::app::testing::WindowFixture fixture(HandlersFor(server.Url("/update.txt")));
        QCOMPARE(answerer.Boxes().size(), std::size_t{1});
        QCOMPARE(server.Requests().size(), std::size_t{1});
        QVERIFY(!QFile::exists(fixture.FilePath("Velotrap_NEW.zip")));
    }

    void unreachableServerShowsTheOneFailureMessage() {
        BoxAnswerer answerer(QMessageBox::Yes);
        velotrap::app::testing::WindowFixture fixture(HandlersFor(
            "http://127.0.0.1:" + std::to_string(velotrap::testing::FreePort()) + "/update.txt"));
        const auto& boxes = answerer.Boxes();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].title, kApplicationTitle);
        QCOMPARE(boxes[0].text,
                 QString::fromUtf8(
                     "Нет соединения с сервером обновлений. Проверьте настройки программы."));
        QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
        QVERIFY(!boxes[0].windowVisible);
    }
};

QTEST_MAIN(UpdateActionTest)
#include "update_action_test.moc"
