/*
 * Runs whole update checks against a scripted local server, then compares what the user was shown,
 * what the server was asked for and what is left in the program folder. The fixture's server
 * answers from `list`, `listReply` and `archiveReply`, so a test fills these, calls Run() and
 * reads `dialogs`, `remote` and the files. The recorded dialogs add up over several runs in one
 * test, so loops that expect a message clear the list first. Slow or stalled transfers are ended
 * by short time-outs or by a dialog that cancels.
 */
#include "core/update/update_check.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using testing::FieldValue;
using testing::ReadFile;
using testing::Reply;
using testing::RequestLine;
using testing::ScriptedReply;
using testing::TestServer;
using namespace std::chrono_literals;

// Stands in for the user: answers the question with `answer`, may cancel a download, and keeps
// what it was told in call order.
struct RecordingDialogs : UpdateDialogs {
    using Clock = std::chrono::steady_clock;

    struct Report {
        std::uint64_t received;
        std::optional<std::uint64_t> total;
        Clock::time_point at;
    };

    bool AskDownload(const std::string& question) override {
        questions.push_back(question);
        return answer;
    }
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    bool DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override {
        const auto now = Clock::now();
        // The report is stored before the decision, so front() exists on the first call and the
        // cancelling report is recorded too.
        progress.push_back({received, total, now});
        // Returning false cancels. The first report is compared with itself, a gap of 0, so a
        // `cancelAfter` of 0 ms cancels at once (0 < 0 is false), while 1200 ms lets reports pass
        // until one comes at least that long after the first.
        const bool goOn = !cancelAfter || now - progress.front().at < *cancelAfter;
        if (!goOn) {
            cancelledAt = now;
        }
        return goOn;
    }

    bool answer = true;
    // Cancel the download at the first report this long after the first one.
    std::optional<std::chrono::milliseconds> cancelAfter;
    std::optional<Clock::time_point> cancelledAt;
    std::vector<Report> progress;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

const std::string kNoConnection =
    "Нет соединения с сервером обновлений. Проверьте настройки программы.";
const std::string kSaved = "Файл сохранен под именем Velotrap_NEW.zip";
// The explicit length is needed because the data holds a zero byte, at which a plain literal would
// end. 4 + 15 + 2 characters make 21, and the 22nd is the literal's own terminator.
const std::string kArchive("PK\x03\x04 archive bytes \0\xFF", 22);

std::string Block(const std::string& version, const std::string& url) {
    return "[velotrap]\r\n<ver>" + version + "</ver>\r\n<url>" + url + "</url>\r\n[/velotrap]\r\n";
}

// One server plays the update server: "/update.txt" answers with `list` (or `listReply`),
// everything else with `archive` (or `archiveReply`).
class UpdateCheckTest : public ::testing::Test {
protected:
    // The handler looks at the members when a request comes in, so a test can change the replies
    // between runs without a new server.
    UpdateCheckTest()
        : server([this](const std::string& request) {
              if (RequestLine(request).find("/update.txt") != std::string::npos) {
                  return listReply ? *listReply : Reply("200 OK", list);
              }
              return archiveReply ? *archiveReply : Reply("200 OK", kArchive);
          }) {
        client.SetTimeouts({2s, 2s});
        local = {"Velotrap", MakeVersion(1, 0, 0, 5), server.Url("/update.txt")};
    }

    void Run() { RunUpdateCheck(client, local, remote, folder, dialogs, limits); }

    std::string ArchiveUrl(const std::string& path = "/Velotrap_1006.zip") {
        return server.Url(path);
    }
    std::filesystem::path Archive() const { return folder / "Velotrap_NEW.zip"; }
    // The iterator gives names in no fixed order, so compare the result with a list of at most one
    // name, as the tests do. A temporary file left behind shows up here as an extra name.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // The server's handler reads these three, so they are declared before `server`: they exist
    // before its first request and are destroyed after it.
    std::string list;
    std::optional<ScriptedReply> listReply;
    std::optional<ScriptedReply> archiveReply;
    TestServer server;
    testing::TempDir temp;
    std::filesystem::path folder = temp.path();
    HttpClient client;
    ProgramInfo local;
    ProgramInfo remote;
    RecordingDialogs dialogs;
    UpdateLimits limits;
};

TEST_F(UpdateCheckTest, NewerVersionIsOfferedAndSavedBesideTheProgram) {
    list = "[other]<ver>9.0.0.0</ver>[/other]\r\n" + Block("1.0.0.6", ArchiveUrl());
    Run();
    EXPECT_EQ(dialogs.questions,
              (std::vector<std::string>{"Найдена новая версия: 1.0.0.6\nСкачать?"}));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved}));
    EXPECT_EQ(ReadFile(Archive()), kArchive);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Velotrap_NEW.zip"}));
    EXPECT_EQ(remote.Version, MakeVersion(1, 0, 0, 6));
    EXPECT_EQ(remote.Url, ArchiveUrl());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestLine(requests[1]), "GET /Velotrap_1006.zip HTTP/1.1");
}

TEST_F(UpdateCheckTest, ExistingArchiveIsReplaced) {
    // The old file has 48 characters and the new one 22, so writing over it without shortening it
    // would leave 26 old characters at the end. The temporary stream closes at the end of the
    // statement, so the file is complete before the run.
    std::ofstream(Archive()) << "an older archive that is longer than the new one";
    list = Block("1.0.0.6", ArchiveUrl());
    Run();
    EXPECT_EQ(ReadFile(Archive()), kArchive);
}

TEST_F(UpdateCheckTest, AnsweringNoDownloadsNothing) {
    dialogs.answer = false;
    list = Block("1.0.0.6", ArchiveUrl());
    Run();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(FolderFiles().empty());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(UpdateCheckTest, SameOrOlderVersionShowsNothing) {
    list = Block("1.0.0.6", ArchiveUrl());
    for (const auto own : {MakeVersion(1, 0, 0, 6), MakeVersion(1, 0, 1, 0)}) {
        local.Version = own;
        Run();
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(remote.Version, MakeVersion(1, 0, 0, 6));
        EXPECT_EQ(remote.Url, ArchiveUrl());
    }
    EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(UpdateCheckTest, MissingBlockShowsNothing) {
    // Block names are matched with case, and an empty block counts as none. Having no block is
    // silence, not a failure, unlike a version that cannot be read.
    for (const std::string& missing :
         {std::string("[Velotrap]<ver>1.0.0.6</ver><url>u</url>[/Velotrap]"),
          std::string("[velotrap][/velotrap]"), std::string("no list at all")}) {
        list = missing;
        Run();
        EXPECT_TRUE(dialogs.questions.empty()) << missing;
        EXPECT_TRUE(dialogs.messages.empty()) << missing;
        EXPECT_EQ(remote.Version, VersionPair{});
        EXPECT_EQ(remote.Url, "");
    }
}

TEST_F(UpdateCheckTest, BadVersionTextShowsTheFailure) {
    // Nothing is trimmed, so a trailing space or line break spoils the version just as a missing
    // fourth number does.
    for (const std::string version : {"1.0.0.6 ", "1.0.0.6\r\n", "1.0.6"}) {
        dialogs.messages.clear();
        list = Block(version, ArchiveUrl());
        Run();
        EXPECT_TRUE(dialogs.questions.empty()) << version;
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection})) << version;
        EXPECT_EQ(remote.Version, VersionPair{});
    }
}

TEST_F(UpdateCheckTest, FirstOfTwoBlocksCounts) {
    list = Block("1.0.0.6", ArchiveUrl("/first.zip")) + Block("2.0.0.0", ArchiveUrl("/second.zip"));
    Run();
    EXPECT_EQ(dialogs.questions,
              (std::vector<std::string>{"Найдена новая версия: 1.0.0.6\nСкачать?"}));
    EXPECT_EQ(RequestLine(server.Requests().back()), "GET /first.zip HTTP/1.1");
}

TEST_F(UpdateCheckTest, LongArchiveUrlIsCutTo255Characters) {
    const std::string base = ArchiveUrl("/");
    // The address is 300 characters long. If `base` has 23, it gets 277 letters, and the cut to
    // 255 leaves 232 of them for the request.
    const std::string url = base + std::string(300 - base.size(), 'a');
    list = Block("1.0.0.6", url);
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved}));
    EXPECT_EQ(RequestLine(server.Requests().back()),
              "GET /" + std::string(255 - base.size(), 'a') + " HTTP/1.1");
}

TEST_F(UpdateCheckTest, ListStatusDecidesBetweenSilenceAndFailure) {
    listReply = ScriptedReply{"HTTP/1.1 204 No Content\r\n\r\n"};
    Run();
    EXPECT_TRUE(dialogs.messages.empty());

    // This body holds a valid offer, so the silence shows that a success status other than 200 is
    // not read for updates. The error statuses below carry the same block and still end in the
    // failure message.
    listReply = Reply("203 Non-Authoritative Information", Block("1.0.0.6", ArchiveUrl()));
    Run();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());

    for (const char* status : {"404 Not Found", "500 Internal Server Error", "302 Found",
                               "304 Not Modified", "407 Proxy Authentication Required"}) {
        dialogs.messages.clear();
        listReply = Reply(status, Block("1.0.0.6", ArchiveUrl()));
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection})) << status;
        EXPECT_TRUE(dialogs.questions.empty());
    }
}

TEST_F(UpdateCheckTest, UnreachableServerOrBadListAddressShowsTheFailure) {
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(testing::FreePort()) + "/update.txt",
          std::string("update.txt"), std::string()}) {
        dialogs.messages.clear();
        local.Url = url;
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection})) << url;
    }
}

TEST_F(UpdateCheckTest, FailedArchiveTransferLeavesNoArchive) {
    std::ofstream(Archive()) << "earlier";
    // The second value bounds the wait for more bytes, so the reply that stalls costs 300 ms and
    // not 2 s.
    client.SetTimeouts({2s, 300ms});
    // The 302 must not be followed to its Location. The last two announce 1000 bytes and send 4,
    // so a transfer that ends or stalls early must not pass for a complete archive.
    const std::vector<ScriptedReply> failures = {
        Reply("404 Not Found", "missing"),
        Reply("302 Found", "", "Location: /elsewhere.zip\r\n"),
        {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nPK\x03\x04", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nPK\x03\x04", false, true},
    };
    list = Block("1.0.0.6", ArchiveUrl());
    for (const auto& failure : failures) {
        dialogs.messages.clear();
        archiveReply = failure;
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection})) << failure.bytes;
        // New data may take the final name only once it is complete; a failure before that leaves
        // the earlier file and no partial one beside it.
        EXPECT_EQ(ReadFile(Archive()), "earlier");
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Velotrap_NEW.zip"}));
    }
}

TEST_F(UpdateCheckTest, ArchiveOverTheLimitIsRefused) {
    limits.archive = kArchive.size() - 1;
    list = Block("1.0.0.6", ArchiveUrl());
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));
    EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(UpdateCheckTest, ListOverTheLimitIsRefused) {
    list = Block("1.0.0.6", ArchiveUrl());
    // A list cut at this limit would lose just its last line feed and still hold a whole block, so
    // the failure shows that a long list is refused, not trimmed.
    limits.list = list.size() - 1;
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(UpdateCheckTest, ArchiveAddressThatCannotBeFetchedFailsWithoutAsking) {
    const std::string host = ArchiveUrl("");
    // These addresses are refused before the question, so the user is not asked about a download
    // that cannot start. Line breaks around a good address are not trimmed, and a space or control
    // character inside it is not escaped.
    for (const std::string& url :
         {std::string(), std::string("/Velotrap_1006.zip"), std::string("ftp://127.0.0.1/a.zip"),
          std::string("file:///tmp/Velotrap_1006.zip"), "https" + host.substr(4) + "/a.zip",
          "\r\n" + ArchiveUrl() + "\r\n", ArchiveUrl("/new version.zip"),
          ArchiveUrl("/new\x01.zip"), ArchiveUrl("/new\t.zip"), std::string("   ")}) {
        dialogs.messages.clear();
        list = Block("1.0.0.6", url);
        Run();
        EXPECT_TRUE(dialogs.questions.empty()) << url;
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection})) << url;
    }
    EXPECT_TRUE(FolderFiles().empty());
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(RequestLine(request), "GET /update.txt HTTP/1.1");
    }
}

TEST_F(UpdateCheckTest, ArchiveThatCannotBeWrittenShowsTheFailure) {
    list = Block("1.0.0.6", ArchiveUrl());
    const auto programFolder = folder;
    folder = programFolder / "missing";
    Run();
    folder = programFolder;
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));

    // The final name is taken by a folder: nothing is written in its place.
    dialogs.messages.clear();
    // With something inside it, the folder cannot be cleared out of the way by a plain remove
    // either.
    std::filesystem::create_directories(Archive() / "inside");
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));
    EXPECT_TRUE(std::filesystem::is_directory(Archive()));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Velotrap_NEW.zip"}));
}

TEST_F(UpdateCheckTest, CookieOfTheListGoesWithTheArchiveRequestToTheSameHostOnly) {
    std::string archiveUrl;
    TestServer proxy([&archiveUrl](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply("200 OK", Block("1.0.0.6", archiveUrl), "Set-Cookie: ticket=7f3a\r\n");
        }
        return Reply("200 OK", kArchive);
    });
    local.Url = "http://update.velotrap.test/update.txt";
    for (const char* url :
         {"http://update.velotrap.test/new.zip", "http://files.other.test/new.zip"}) {
        archiveUrl = url;
        // A new client per round means that a cookie in the second round could come only from that
        // round's own list.
        HttpClient freshRun;
        freshRun.SetProxy({true, "127.0.0.1", proxy.Port(), "", ""});
        RunUpdateCheck(freshRun, local, remote, folder, dialogs, limits);
    }
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved, kSaved}));

    const auto requests = proxy.Requests();
    // Requests 0 and 1 are the first round's list and archive, 2 and 3 the second's. The cookie
    // goes with request 1, to the host that set it, and not with request 3, to another host.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(FieldValue(requests[0], "Cookie"), "");
    EXPECT_EQ(RequestLine(requests[1]), "GET http://update.velotrap.test/new.zip HTTP/1.1");
    EXPECT_EQ(FieldValue(requests[1], "Cookie"), "ticket=7f3a");
    EXPECT_EQ(RequestLine(requests[3]), "GET http://files.other.test/new.zip HTTP/1.1");
    EXPECT_EQ(FieldValue(requests[3], "Cookie"), "");
}

TEST_F(UpdateCheckTest, ListThatDripsPastTheDeadlineFailsLikeAnUnreachableServer) {
    // Each byte comes well within the idle time-out; the whole list does not come in time.
    client.SetTimeouts({2s, 2s, 300ms});
    listReply = Reply("200 OK", Block("1.0.0.6", ArchiveUrl()));
    // The block has 58 characters besides the address, so at 20 ms a byte it takes over 1.1 s,
    // well past the 300 ms deadline.
    listReply->drip = 20ms;
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(remote.Version, VersionPair{});
}

TEST_F(UpdateCheckTest, InterimReplyBeforeTheListIsSkipped) {
    listReply = Reply("200 OK", Block("1.0.0.6", ArchiveUrl()));
    // A 100 reply is followed by the final one on the same connection; taking it for the answer
    // would end the check without a list.
    listReply->bytes = "HTTP/1.1 100 Continue\r\n\r\n" + listReply->bytes;
    archiveReply = Reply("200 OK", kArchive);
    archiveReply->bytes = "HTTP/1.1 100 Continue\r\n\r\n" + archiveReply->bytes;
    Run();
    EXPECT_EQ(dialogs.questions,
              (std::vector<std::string>{"Найдена новая версия: 1.0.0.6\nСкачать?"}));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved}));
    EXPECT_EQ(ReadFile(Archive()), kArchive);
}

TEST_F(UpdateCheckTest, ArchiveIsBoundedByItsRateNotByTheDeadline) {
    struct Case {
        const char* name;
        HttpTimeouts timeouts;
        bool saved;
    };
    // The archive's reply drips for about a second; the list comes at once.
    const std::vector<Case> cases = {
        {"slower than 1 KiB/s over 200 ms", {2s, 2s, 15s, 200ms, 1024}, false},
        {"longer than the deadline, faster than 1 byte/s", {2s, 2s, 100ms, 3s, 1}, true},
    };
    list = Block("1.0.0.6", ArchiveUrl());
    archiveReply = Reply("200 OK", kArchive);
    archiveReply->drip = 20ms;
    for (const auto& c : cases) {
        std::filesystem::remove(Archive());
        dialogs.messages.clear();
        client.SetTimeouts(c.timeouts);
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{c.saved ? kSaved : kNoConnection}))
            << c.name;
        EXPECT_EQ(FolderFiles(), c.saved ? std::vector<std::string>{"Velotrap_NEW.zip"}
                                         : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(UpdateCheckTest, ReadOnlyArchiveIsKeptByteForByte) {
    std::ofstream(Archive()) << "earlier";
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    // On POSIX systems a rename needs write access to the folder, not to the file it replaces, so
    // a plain rename would succeed here. The check has to fail all the same and keep both contents
    // and permissions.
    std::filesystem::permissions(Archive(), readOnly);
    list = Block("1.0.0.6", ArchiveUrl());
    Run();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kNoConnection}));
    EXPECT_EQ(ReadFile(Archive()), "earlier");
    EXPECT_EQ(std::filesystem::status(Archive()).permissions(), readOnly);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Velotrap_NEW.zip"}));
}

TEST_F(UpdateCheckTest, LinksPlantedInTheProgramFolderAreNotWrittenThrough) {
    testing::TempDir elsewhere;
    const auto victim = elsewhere.path() / "victim";
    list = Block("1.0.0.6", ArchiveUrl());
    // Opening a planted link for writing would put the archive into `victim`. Under either name
    // the link has to be gone after the run, with a regular file saved.
    for (const char* planted : {"Velotrap_NEW.zip.part", "Velotrap_NEW.zip"}) {
        // Clears the archive saved by the round before; otherwise the second link could not be
        // created under that name.
        std::filesystem::remove(Archive());
        std::ofstream(victim) << "not yours";
        std::filesystem::create_symlink(victim, folder / planted);
        dialogs.messages.clear();
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved})) << planted;
        EXPECT_EQ(ReadFile(victim), "not yours") << planted;
        EXPECT_FALSE(std::filesystem::is_symlink(Archive())) << planted;
        EXPECT_EQ(ReadFile(Archive()), kArchive) << planted;
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Velotrap_NEW.zip"})) << planted;
    }
}

TEST_F(UpdateCheckTest, ProgressFollowsTheArchiveAsItArrives) {
    const std::string body(40, 'z');
    const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n";
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* name;
        std::string header;
        std::string body;
        std::optional<std::uint64_t> total;
    };
    // The chunk size 28 is hexadecimal: 2 x 16 + 8 = 40 bytes, the length of `body`. No total is
    // expected there, as a chunked reply announces none.
    const std::vector<Case> cases = {
        {"size announced", sized, body, body.size()},
        {"chunked", chunked, "28\r\n" + body + "\r\n0\r\n\r\n", std::nullopt},
    };
    list = Block("1.0.0.6", ArchiveUrl());
    for (const auto& c : cases) {
        dialogs.progress.clear();
        dialogs.messages.clear();
        // The header at once, then the body byte by byte for the best part of a second.
        archiveReply = ScriptedReply{c.header + c.body};
        // The first `head` bytes go out at once and the rest one by one: 40 bytes at 15 ms take
        // 0.6 s and the 51 of the chunked form about 0.77 s, long enough for several reports.
        archiveReply->head = c.header.size();
        archiveReply->drip = 15ms;
        Run();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kSaved})) << c.name;
        EXPECT_EQ(ReadFile(Archive()), body) << c.name;
        const auto& progress = dialogs.progress;
        ASSERT_FALSE(progress.empty()) << c.name;
        EXPECT_EQ(progress.front().received, 0u) << c.name;
        for (std::size_t i = 0; i < progress.size(); ++i) {
            // Before the header the size is not known yet.
            EXPECT_TRUE(!progress[i].total || progress[i].total == c.total) << c.name << i;
            if (i > 0) {
                EXPECT_GE(progress[i].received, progress[i - 1].received) << c.name << i;
            }
        }
        // The figures move while the body arrives, not only at its start and end.
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [&](const auto& report) {
            return report.received > 0 && report.received < body.size() && report.total == c.total;
        })) << c.name;
    }
}

TEST_F(UpdateCheckTest, SlowArchiveKeepsTheProgressGoingAndCancelEndsItAtOnce) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    // 1000 bytes at 200 ms each would take 200 s, so this reply does not end by itself within the
    // test; in 1200 ms about 6 bytes arrive, enough for a count above 0.
    ScriptedReply fewBytesASecond{header + std::string(1000, 'z')};
    fewBytesASecond.head = header.size();
    fewBytesASecond.drip = 200ms;
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::chrono::milliseconds cancelAfter;
        bool earlierArchive;
        bool bytesArrive;
    };
    const std::vector<Case> cases = {
        {"no answer at all", {"", false, true}, 1200ms, false, false},
        {"nothing after the header", {header, false, true}, 1200ms, true, false},
        {"a few bytes a second", fewBytesASecond, 1200ms, true, true},
        {"cancelled as it starts", {header, false, true}, 0ms, true, false},
    };
    // Only Cancel can end these transfers within the test's bounds.
    client.SetTimeouts({});
    list = Block("1.0.0.6", ArchiveUrl());
    for (const auto& c : cases) {
        std::filesystem::remove(Archive());
        if (c.earlierArchive) {
            std::ofstream(Archive()) << "earlier";
        }
        // Drops the reports and `cancelledAt` of the round before. It resets `cancelAfter` as
        // well, so that has to be set afterwards.
        dialogs = {};
        dialogs.cancelAfter = c.cancelAfter;
        archiveReply = c.reply;
        Run();
        const auto returned = std::chrono::steady_clock::now();

        ASSERT_TRUE(dialogs.cancelledAt) << c.name;
        EXPECT_LT(returned - *dialogs.cancelledAt, 1s) << c.name;
        // Cancelling is the user's own choice, so neither the saved nor the failure text may
        // appear.
        EXPECT_TRUE(dialogs.messages.empty()) << c.name;
        EXPECT_EQ(FolderFiles(), c.earlierArchive ? std::vector<std::string>{"Velotrap_NEW.zip"}
                                                  : std::vector<std::string>{})
            << c.name;
        if (c.earlierArchive) {
            EXPECT_EQ(ReadFile(Archive()), "earlier") << c.name;
        }
        // The rounds are 100 ms apart; the bound leaves room for a machine busy with other
        // tests (under wine too), and still fails on progress told only as bytes arrive.
        constexpr auto kLongestGap = 600ms;
        const auto& progress = dialogs.progress;
        // With gaps of at most 600 ms, a span of 1200 ms holds at least 1200 / 600 + 1 = 3
        // reports, the first and the cancelling one included; for 0 ms it is 0 + 1 = 1.
        EXPECT_GE(progress.size(), static_cast<std::size_t>(c.cancelAfter / kLongestGap + 1))
            << c.name;
        for (std::size_t i = 1; i < progress.size(); ++i) {
            EXPECT_LE(progress[i].at - progress[i - 1].at, kLongestGap)
                << c.name << " report " << i;
        }
        if (c.bytesArrive) {
            EXPECT_GT(progress.back().received, 0u) << c.name;
            EXPECT_EQ(progress.back().total, std::optional<std::uint64_t>{100000}) << c.name;
        }
    }
}

}  // namespace
}  // namespace velotrap
