/*
 * Runs downloads in the background against a local scripted server and watches them through their
 * figures, their outcome and the folder they write to. The fixture supplies the server, the client
 * and a temporary folder; the folder's entry count shows whether a partial file is left behind.
 */
#include "core/update/background_download.h"

#include <gtest/gtest.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using testing::ReadFile;
using testing::Reply;
using testing::ScriptedReply;
using testing::TestServer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class BackgroundDownloadTest : public ::testing::Test {
protected:
    std::unique_ptr<BackgroundDownload> Start(const ScriptedReply& reply) {
        // The reply is stored before the download is created, because the request may come at once
        // and the server's handler reads it.
        reply_ = reply;
        return std::make_unique<BackgroundDownload>(client, ParseHttpUrl(server.Url("/a.zip")),
                                                    Archive(), 1 << 20);
    }
    std::filesystem::path Archive() const { return temp / "Velotrap_NEW.zip"; }
    std::size_t FolderSize() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(temp.path()),
                          std::filesystem::directory_iterator()));
    }

    // Declared before the server, whose handler uses it, so that it is built earlier and destroyed
    // later.
    ScriptedReply reply_;
    TestServer server{[this](const std::string&) { return reply_; }};
    testing::TempDir temp;
    HttpClient client;
};

TEST_F(BackgroundDownloadTest, SavesTheArchiveAndEndsWithItsFigures) {
    const std::string body(100 * 1024 + 3, 'z');
    const auto download = Start(Reply("200 OK", body));
    ASSERT_TRUE(download->WaitUntilEnded(Clock::now() + 10s));
    EXPECT_NO_THROW(download->Outcome());
    EXPECT_EQ(download->Figures(), (DownloadFigures{body.size(), body.size()}));
    EXPECT_EQ(ReadFile(Archive()), body);
    EXPECT_EQ(FolderSize(), 1u);
}

TEST_F(BackgroundDownloadTest, AFailureIsRaisedByTheOutcome) {
    // An archive from before must survive a failed download unchanged.
    std::ofstream(Archive()) << "earlier";
    const auto download = Start(Reply("404 Not Found", "missing"));
    ASSERT_TRUE(download->WaitUntilEnded(Clock::now() + 10s));
    EXPECT_THROW(download->Outcome(), HttpStatusError);
    EXPECT_EQ(ReadFile(Archive()), "earlier");
    EXPECT_EQ(FolderSize(), 1u);
}

TEST_F(BackgroundDownloadTest, WaitingEndsAtItsTimeWhileTheServerIsSilent) {
    const auto download = Start({"", false, true});
    const auto started = Clock::now();
    // False means that the time ran out first. The deadline counts from `started`, so the 150 ms
    // check below holds however late the wait begins.
    EXPECT_FALSE(download->WaitUntilEnded(started + 150ms));
    EXPECT_GE(Clock::now() - started, 150ms);
    EXPECT_EQ(download->Figures(), DownloadFigures{});
}

TEST_F(BackgroundDownloadTest, CancelOrTheEndOfTheObjectStopsAStalledTransferAtOnce) {
    // Ten bytes of a hundred, then silence for longer than any test waits.
    const ScriptedReply stalled{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nten bytes.", false,
                                true};
    // These time-outs are far above the one-second bound below, so a wait that merely timed out
    // would fail the test.
    client.SetTimeouts({30s, 30s});
    for (const bool byCancel : {true, false}) {
        std::ofstream(Archive()) << "earlier";
        auto download = Start(stalled);
        // The partial file stands beside the archive once the first bytes are in.
        const auto deadline = Clock::now() + 10s;
        // Polls until the ten body bytes are counted or ten seconds pass; the assertion after it
        // then reports the figures reached.
        while (download->Figures().received < 10 && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(download->Figures(), (DownloadFigures{10, 100})) << byCancel;
        EXPECT_EQ(FolderSize(), 2u) << byCancel;

        const auto stopped = Clock::now();
        if (byCancel) {
            download->Cancel();
            // A deadline of now leaves no time to wait, so the transfer must have ended by the
            // time Cancel returns.
            EXPECT_TRUE(download->WaitUntilEnded(Clock::now()));
            EXPECT_THROW(download->Outcome(), TransferStopped);
        }
        // In the second pass this destruction is the only stop. The folder is looked at
        // afterwards, when the partial file must be gone.
        download.reset();
        EXPECT_LT(Clock::now() - stopped, 1s) << byCancel;
        EXPECT_EQ(ReadFile(Archive()), "earlier") << byCancel;
        EXPECT_EQ(FolderSize(), 1u) << byCancel;
    }
}

}  // namespace
}  // namespace velotrap
