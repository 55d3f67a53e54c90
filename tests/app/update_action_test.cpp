// The update check as start-up runs it, configured by config.ini: before the window shows,
// the question under the window's caption, the archive beside the program, the proxy of the
// settings, the download's progress dialog, and the one failure message.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../support/http_test_server.h"
#include "../support/temp_dir.h"
#include "app/app_title.h"
#include "app/main_window.h"
#include "app/window_names.h"
#include "core/update/http_request.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using velotrap::app::testing::BoxCatcher;
using velotrap::app::testing::SavedBox;
using velotrap::testing::FieldValue;
using velotrap::testing::ReadFile;
using velotrap::testing::Reply;
using velotrap::testing::RequestLine;
using velotrap::testing::TestServer;

namespace {

// The program's folder with config.ini, and a window started over it with the program's own
// start-up steps: actReadConfig, then actCheckUpdate.
class ProgramRun {
public:
    // The file is written here, before Start(), because the window reads config.ini while it is
    // being constructed.
    explicit ProgramRun(const std::string& configIni) { WriteConfig(configIni); }
    void WriteConfig(const std::string& configIni) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a window made next reads it whole. Opening it without append drops the old contents, so
        // a second call replaces every setting instead of adding to them. Binary mode keeps the
        // \r\n line ends as given.
        std::ofstream(folder_ / "config.ini", std::ios::binary) << configIni;
    }
    // The whole update check, with its boxes and its download, runs inside this call: the tests
    // read the results as soon as it returns. Whatever has to answer or watch a dialog must
    // therefore exist before Start() is called.
    MainWindow& Start() {
        window_ = std::make_unique<MainWindow>(
            MainWindowSetup{PortableLayout(folder_.path()), folder_ / "password.key"});
        return *window_;
    }
    std::filesystem::path Archive() const { return folder_ / "Velotrap_NEW.zip"; }
    const std::filesystem::path& Folder() const { return folder_.path(); }

private:
    // Declared before window_, so it is destroyed after it: the window goes while its folder is
    // still there.
    velotrap::testing::TempDir folder_;
    std::unique_ptr<MainWindow> window_;
};

const std::string kList =
    "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>http://update.velotrap.test/"
    "Velotrap_1.2.0.10.zip</url>\r\n[/velotrap]\r\n";

// Expected above the question and the progress dialog. The closing messages, saved or failed,
// stand under kApplicationTitle instead.
const QString kCaption = QStringLiteral("Velotrap (ver. 1.2.0.9)");

// An update server whose list offers a newer version and whose archive comes as `archive`
// says.
class ArchiveServer {
public:
    // The handler uses server_ inside server_'s own initializer. That works because it runs only
    // when a request comes in, and a request needs the address that ConfigIni() hands out after
    // construction.
    explicit ArchiveServer(velotrap::testing::ScriptedReply archive)
        : archive_(std::move(archive)), server_([this](const std::string& request) {
              // Only the list is recognised by its path; any other request gets the archive.
              if (RequestLine(request).find("/update.txt") != std::string::npos) {
                  return Reply("200 OK", "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>" +
                                             server_.Url("/new.zip") + "</url>\r\n[/velotrap]\r\n");
              }
              return archive_;
          }) {}
    std::string ConfigIni() const {
        return "[internet]\r\nupdateurl=" + server_.Url("/update.txt") + "\r\n";
    }

private:
    // Must stay above server_: members are built in this order and destroyed in reverse, so the
    // reply the handler returns exists for as long as the server does.
    velotrap::testing::ScriptedReply archive_;
    TestServer server_;
};

// `body` after a header that announces its size or, without one, up to the close of the
// connection; with `drip`, the header at once and the body byte by byte.
velotrap::testing::ScriptedReply ArchiveReply(const std::string& body, bool sizeAnnounced,
                                              std::chrono::milliseconds drip = {}) {
    const std::string header =
        sizeAnnounced
            ? "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
            : std::string("HTTP/1.1 200 OK\r\n\r\n");
    velotrap::testing::ScriptedReply reply{header + body};
    reply.drip = drip;
    // Marks where the header ends, so that the drip slows only the body. With 1500 bytes announced
    // the header is 41 bytes long; at 1 ms a byte the rest then takes at least a second and a
    // half.
    reply.head = header.size();
    return reply;
}

// What the download's progress dialog showed each time events ran while it was up; with
// `cancel`, it presses Cancel the first time it sees the dialog.
class ProgressWatcher {
public:
    explicit ProgressWatcher(bool cancel) {
        // A zero interval fires on each round of the event loop, including the rounds run while a
        // modal dialog is up inside Start(). Nothing fires between the constructor and that call,
        // since no events run there.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, cancel] {
            // The question box is also an active modal widget at some point; the cast gives null
            // for it, so only a progress dialog gets past the check.
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            // Recorded before Cancel is clicked, so a cancelled download still leaves at least one
            // state to look at.
            seen_.push_back(
                {dialog->value(), dialog->maximum(), dialog->labelText(), dialog->windowTitle()});
            // No flag remembers an earlier click: a later round that still found the dialog
            // visible would record it and click again.
            if (cancel) {
                if (auto* button = dialog->findChild<QPushButton*>()) {
                    button->click();
                }
            }
        });
        timer_.start();
    }

    // A copy of the dialog's state, since the dialog itself is gone by the time the test looks. A
    // maximum of 0 is Qt's busy bar, shown while the total size is unknown.
    struct Seen {
        int value;
        int maximum;
        QString label;
        QString title;
    };
    const std::vector<Seen>& SeenStates() const { return seen_; }

private:
    QTimer timer_;
    std::vector<Seen> seen_;
};

// Watches the progress dialog of a slow download: how long events were held up while it was
// up, and when `press` pressed its Cancel, `after` once it has been up.
class SlowDownloadWatcher {
public:
    using Clock = std::chrono::steady_clock;

    // The delay `after` counts from the first poll that sees the dialog, not from construction, so
    // the time spent on the list and the question does not shorten it.
    SlowDownloadWatcher(std::chrono::milliseconds after,
                        std::function<void(QProgressDialog*)> press)
        : after_(after), press_(std::move(press)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    bool Shown() const { return shownAt_.has_value(); }
    // The longest time between two rounds of events while the dialog was up.
    Clock::duration LongestHold() const { return longestHold_; }
    // Stays empty if the dialog never appeared or closed before `after` had passed, so check it
    // before reading the value.
    std::optional<Clock::time_point> PressedAt() const { return pressedAt_; }
    // The pointer turns null when the dialog is deleted, so a deleted dialog and a hidden one both
    // count as gone. It is also true when no dialog was ever seen, which is why the test checks
    // Shown() first.
    bool DialogGone() const { return dialog_.isNull() || !dialog_->isVisible(); }
    const QString& Title() const { return title_; }
    const QString& Label() const { return label_; }

private:
    void Poll() {
        const auto now = Clock::now();
        // After the press everything stays frozen: the press is not repeated, and the label and
        // the longest hold are those of the time up to it.
        if (pressedAt_) {
            return;
        }
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        if (!shownAt_) {
            // The first sight only starts the clock. There is no earlier poll to measure from, so
            // holds count from the second one: polls at 0, 40 and 640 ms give holds of 40 and 600
            // ms, and the longest is 600.
            shownAt_ = now;
            dialog_ = dialog;
            title_ = dialog->windowTitle();
        } else {
            longestHold_ = std::max(longestHold_, now - lastPoll_);
        }
        lastPoll_ = now;
        // Read again on each poll, the pressing one included, so Label() gives the text that stood
        // there when Cancel was pressed.
        label_ = dialog->labelText();
        if (now - *shownAt_ >= after_) {
            // Set before press_ runs: should the press let events through, a nested Poll() stops
            // at the check at the top instead of pressing twice. The time is that of the start of
            // this poll, so the handling of the press counts towards the measured delay.
            pressedAt_ = now;
            press_(dialog);
        }
    }

    std::chrono::milliseconds after_;
    std::function<void(QProgressDialog*)> press_;
    QTimer timer_;
    // A QPointer because the program owns the dialog and may delete it while the watcher lives on.
    QPointer<QProgressDialog> dialog_;
    std::optional<Clock::time_point> shownAt_;
    // Has a meaning only once shownAt_ is set; Poll() does not read it before that.
    Clock::time_point lastPoll_;
    Clock::duration longestHold_{};
    std::optional<Clock::time_point> pressedAt_;
    QString title_;
    QString label_;
};

// Two megabytes, so that the download is still running when the watcher finds its dialog and
// cancels.
const std::string kBigArchive(2 * 1024 * 1024, 'Z');
// Chosen to lie between one and two KB. The labels round up to whole units of 1024 bytes, so the
// total reads 2 KB while the first 1024 bytes read 1 KB.
const std::string kSmallArchive(1500, 'Z');

}  // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Where a box or dialog is expected, its catcher or
// watcher is made before program.Start(), because both come and go inside that call.
class UpdateActionTest : public QObject {
    Q_OBJECT

private slots:
    void newerVersionIsAskedForAndSavedBesideTheProgram() {
        // The handler takes the server by reference from within its own declaration, because the
        // list has to name the server's address, known only once it is up.
        TestServer server([&server](const std::string& request) {
            if (RequestLine(request).find("/update.txt") != std::string::npos) {
                return Reply("200 OK", "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>" +
                                           server.Url("/Velotrap_1.2.0.10.zip") +
                                           "</url>\r\n[/velotrap]\r\n");
            }
            return Reply("200 OK", "new version's archive");
        });
        ProgramRun program("[internet]\r\nupdateurl=" + server.Url("/update.txt") + "\r\n");
        BoxCatcher answerer(QMessageBox::Yes);
        MainWindow& window = program.Start();

        const auto& boxes = answerer.Boxes();
        // A failed QCOMPARE leaves the test at once, so this check also keeps the indexes 0 and 1
        // below within range.
        QCOMPARE(boxes.size(), std::size_t{2});
        QCOMPARE(boxes[0].title, kCaption);
        QCOMPARE(boxes[0].text, QString::fromUtf8("Найдена новая версия: 1.2.0.10\nСкачать?"));
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QCOMPARE(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(boxes[1].title, kApplicationTitle);
        QCOMPARE(boxes[1].text, SavedBox(program.Archive()));
        QVERIFY(!boxes[0].windowVisible && !boxes[1].windowVisible);
        QCOMPARE(ReadFile(program.Archive()), std::string("new version's archive"));
        QCOMPARE(window.Updates().Remote().Version, MakeVersion(1, 2, 0, 10));
        // One request for the list and one for the archive; a repeated or an extra request would
        // fail here.
        QCOMPARE(server.Requests().size(), std::size_t{2});
    }

    void proxySettingsOfConfigCarryBothRequests() {
        TestServer proxy([](const std::string& request) {
            if (RequestLine(request).find("/update.txt") != std::string::npos) {
                return Reply("200 OK", kList);
            }
            return Reply("200 OK", "archive");
        });
        // No server stands behind update.velotrap.test, so the test can succeed only if both the
        // list and the archive are asked for through the local proxy.
        ProgramRun program("[common]\r\nuseproxy=1\r\n[internet]\r\nproxy=127.0.0.1\r\nport=" +
                           std::to_string(proxy.Port()) +
                           "\r\nusername=user\r\npass=secret\r\n"
                           "updateurl=http://update.velotrap.test/update.txt\r\n");
        BoxCatcher answerer(QMessageBox::Yes);
        program.Start();

        QCOMPARE(answerer.Boxes().size(), std::size_t{2});
        const auto requests = proxy.Requests();
        QCOMPARE(requests.size(), std::size_t{2});
        // A client talking to a proxy puts the full address in the request line; a direct request
        // would carry the path alone.
        QCOMPARE(RequestLine(requests[0]),
                 std::string("GET http://update.velotrap.test/update.txt HTTP/1.1"));
        QCOMPARE(RequestLine(requests[1]),
                 std::string("GET http://update.velotrap.test/Velotrap_1.2.0.10.zip HTTP/1.1"));
        // The credentials must go with the archive's request as well as the list's, joined as
        // user:secret and encoded in Base64.
        for (const auto& request : requests) {
            QCOMPARE(FieldValue(request, "Proxy-Authorization"), "Basic " + Base64("user:secret"));
        }
        QCOMPARE(ReadFile(program.Archive()), std::string("archive"));
    }

    void answeringNoDownloadsNothing() {
        TestServer server([](const std::string&) { return Reply("200 OK", kList); });
        ProgramRun program("[internet]\r\nupdateurl=" + server.Url("/update.txt") + "\r\n");
        BoxCatcher answerer(QMessageBox::No);
        program.Start();
        // The question is the only box: answering No brings neither the saved message nor the
        // failure message.
        QCOMPARE(answerer.Boxes().size(), std::size_t{1});
        QCOMPARE(server.Requests().size(), std::size_t{1});
        QVERIFY(!std::filesystem::exists(program.Archive()));
    }

    void checkUpdateOffMakesNoRequest() {
        TestServer server([](const std::string&) { return Reply("200 OK", kList); });
        // The address is valid and the server would offer a newer version, so the silence can come
        // only from checkupdate=0.
        ProgramRun program("[common]\r\ncheckupdate=0\r\n[internet]\r\nupdateurl=" +
                           server.Url("/update.txt") + "\r\n");
        BoxCatcher answerer(QMessageBox::Yes);
        program.Start();
        QVERIFY(answerer.Boxes().empty());
        QVERIFY(server.Requests().empty());
    }

    void everyReadingOfConfigResetsTheClientsProxyAndTheListsAddress() {
        ProgramRun program(
            "[common]\r\ncheckupdate=0\r\nuseproxy=1\r\n[internet]\r\nproxy=proxy.test\r\n"
            "port=3128\r\nupdateurl=http://mirror.test/update.txt\r\n");
        MainWindow& window = program.Start();
        // A reference, so the checks after the second reading look at the same checker, not at a
        // copy from before it.
        const UpdateChecker& updates = window.Updates();
        QCOMPARE(updates.Client().Proxy().host, std::string("proxy.test"));
        QCOMPARE(updates.Client().Proxy().port, 3128);
        QCOMPARE(updates.Local().Url, std::string("http://mirror.test/update.txt"));

        // As after the connection settings dialog: the file no longer names either.
        program.WriteConfig("[common]\r\ncheckupdate=0\r\n");
        // Triggering the action reads the file within this call, so the results can be compared
        // straight away.
        window.findChild<QAction*>(kReadConfigAction)->trigger();
        // The proxy has to be cleared and the address has to return to the default; keeping the
        // values of the first reading would fail both checks.
        QCOMPARE(updates.Client().Proxy().host, std::string());
        QCOMPARE(updates.Local().Url, std::string(kDefaultUpdateListUrl));
    }

    void theDownloadShowsHowMuchHasArrived_data() {
        QTest::addColumn<bool>("sizeAnnounced");
        QTest::newRow("size announced") << true;
        QTest::newRow("size unknown") << false;
    }

    void theDownloadShowsHowMuchHasArrived() {
        QFETCH(bool, sizeAnnounced);
        // The archive comes byte by byte for a second or two.
        ArchiveServer server(
            ArchiveReply(kSmallArchive, sizeAnnounced, std::chrono::milliseconds{1}));
        ProgramRun program(server.ConfigIni());
        BoxCatcher answerer(QMessageBox::Yes);
        ProgressWatcher watcher(false);
        program.Start();

        QCOMPARE(answerer.Boxes().size(), std::size_t{2});
        QCOMPARE(answerer.Boxes()[1].text, SavedBox(program.Archive()));
        QVERIFY(ReadFile(program.Archive()) == kSmallArchive);
        const auto& seen = watcher.SeenStates();
        // Several states are needed for the checks that follow to mean anything; the loops over
        // them would pass on an empty list.
        QVERIFY(seen.size() > 2);
        QCOMPARE(seen.front().title, kCaption);
        for (const auto& state : seen) {
            QVERIFY(state.label.startsWith(QStringLiteral("Velotrap_NEW.zip\n")));
        }
        const auto seenLabel = [&seen](const QString& label) {
            return std::any_of(seen.begin(), seen.end(),
                               [&label](const auto& state) { return state.label == label; });
        };
        if (sizeAnnounced) {
            // Once the size is known, the bar moves forward and the label counts up to it.
            std::size_t known = 0;
            // Skips the states from before the size was known, when the maximum is still 0 and the
            // value says nothing about progress.
            while (known < seen.size() && seen[known].maximum == 0) {
                ++known;
            }
            QVERIFY(known < seen.size());
            // Starts one past the first state with a known size, so that each state is compared
            // only with another known one.
            for (std::size_t i = known + 1; i < seen.size(); ++i) {
                QVERIFY(seen[i - 1].value <= seen[i].value);
            }
            // A bar that jumped from 0 straight to full would also never move back, so at least
            // one state partway is required.
            QVERIFY(std::any_of(seen.begin(), seen.end(), [](const auto& state) {
                return state.maximum > 0 && state.value > 0 && state.value < state.maximum;
            }));
            QVERIFY(seenLabel(QStringLiteral("Velotrap_NEW.zip\n1 KB / 2 KB")));
        } else {
            for (const auto& state : seen) {
                QCOMPARE(state.maximum, 0);  // a busy bar
            }
            QVERIFY(seenLabel(QStringLiteral("Velotrap_NEW.zip\n1 KB")));
        }
        // The dialog has gone with the download.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void cancellingTheDownloadLeavesNoFileAndNoMessage() {
        // The archive comes without a drip, so this covers cancelling while data keeps flowing in.
        ArchiveServer server(ArchiveReply(kBigArchive, true));
        ProgramRun program(server.ConfigIni());
        BoxCatcher answerer(QMessageBox::Yes);
        ProgressWatcher watcher(true);
        MainWindow& window = program.Start();

        QVERIFY(!watcher.SeenStates().empty());
        QCOMPARE(answerer.Boxes().size(), std::size_t{1});  // the question alone
        for (const auto& entry : std::filesystem::directory_iterator(program.Folder())) {
            // Matches part of the name, so a half-written file with something added to the
            // archive's name is caught as well.
            QVERIFY2(entry.path().filename().string().find("Velotrap_NEW") == std::string::npos,
                     entry.path().c_str());
        }
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The list had been read before the question, and cancelling the archive does not undo
        // that.
        QCOMPARE(window.Updates().Remote().Version, MakeVersion(1, 2, 0, 10));
    }

    void aSlowDownloadKeepsTheDialogAliveAndCancelsAtOnce_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("bytesArrive");
        QTest::newRow("Cancel clicked, nothing after the header") << false << false;
        QTest::newRow("Escape, a few bytes a second") << true << true;
    }

    void aSlowDownloadKeepsTheDialogAliveAndCancelsAtOnce() {
        QFETCH(bool, escape);
        QFETCH(bool, bytesArrive);
        using namespace std::chrono_literals;
        // A hundred thousand bytes announced; a few come each second, or none.
        const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        // In the first row the header promises 100000 bytes and none follow, so the dialog must
        // stay responsive and cancel without any arriving data to wake it.
        velotrap::testing::ScriptedReply reply{header, false, true};
        if (bytesArrive) {
            // One byte each 200 ms makes about five a second. All 100000 would take more than five
            // hours, so only the cancelling can end this download in time.
            reply = ArchiveReply(std::string(100000, 'Z'), true, 200ms);
        }
        ArchiveServer server(reply);
        ProgramRun program(server.ConfigIni());
        // Stands for an archive saved earlier. It must survive with its contents, so the download
        // may not write over it before it is complete.
        std::ofstream(program.Archive()) << "earlier";
        BoxCatcher answerer(QMessageBox::Yes);
        SlowDownloadWatcher watcher(1200ms, [escape](QProgressDialog* dialog) {
            if (escape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else if (auto* button = dialog->findChild<QPushButton*>()) {
                button->click();
            }
        });
        MainWindow& window = program.Start();
        // Taken right after Start() returns, so that the difference from PressedAt() covers just
        // the time the program needs to give up the download.
        const auto returned = SlowDownloadWatcher::Clock::now();

        QVERIFY(watcher.Shown());
        QCOMPARE(watcher.Title(), kCaption);
        // The limit lies above the 200 ms between two bytes of the second row, while a wait that
        // blocked events until more data came would exceed it in the first.
        QVERIFY2(watcher.LongestHold() < 500ms,
                 qPrintable(QStringLiteral("events held for %1 ms")
                                .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         watcher.LongestHold())
                                         .count())));
        if (bytesArrive) {
            // After 1200 ms about six bytes are in, which round up to 1 KB; 100000 / 1024 is 97.7
            // and rounds up to 98.
            QCOMPARE(watcher.Label(), QStringLiteral("Velotrap_NEW.zip\n1 KB / 98 KB"));
        }
        // Within a second of the press the dialog has closed and the check is over: the
        // window may show.
        QVERIFY(watcher.PressedAt().has_value());
        QVERIFY(watcher.DialogGone());
        QVERIFY(returned - *watcher.PressedAt() < 1s);
        QCOMPARE(window.Updates().Remote().Version, MakeVersion(1, 2, 0, 10));
        QCOMPARE(answerer.Boxes().size(), std::size_t{1});  // the question alone
        QCOMPARE(ReadFile(program.Archive()), std::string("earlier"));
        for (const auto& entry : std::filesystem::directory_iterator(program.Folder())) {
            QVERIFY2(entry.path().filename() != "Velotrap_NEW.zip.part", entry.path().c_str());
        }
    }

    void unreachableServerShowsTheOneFailureMessage() {
        // The port comes from FreePort() and the test starts no server on it, so the request for
        // the list already fails and no question is asked.
        ProgramRun program("[internet]\r\nupdateurl=http://127.0.0.1:" +
                           std::to_string(velotrap::testing::FreePort()) + "/update.txt\r\n");
        BoxCatcher answerer(QMessageBox::Yes);
        program.Start();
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

// Supplies main() with a QApplication, which the widgets need. The moc file is included after the
// class because Q_OBJECT stands in a .cpp file and the generated code needs the full declaration.
QTEST_MAIN(UpdateActionTest)
#include "update_action_test.moc"
