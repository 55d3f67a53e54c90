/*
 * Tests the object that holds what an update check needs between runs: the client with its proxy,
 * the local and remote records and the archive folder. Apply() and SetOwnVersion() may come in
 * either order, as each changes its own part and leaves the other's. Check() then works from what
 * both have set, which the last two tests follow through a local server, once reached directly and
 * once as a proxy.
 */
#include "core/update/update_checker.h"

#include <gtest/gtest.h>

#include "core/update/http_request.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using testing::FieldValue;
using testing::ReadFile;
using testing::Reply;
using testing::RequestLine;
using testing::TempDir;
using testing::TestServer;

// Agrees to each download and leaves DownloadProgress as the base class has it.
struct AnsweringDialogs : UpdateDialogs {
    bool AskDownload(const std::string& question) override {
        questions.push_back(question);
        return true;
    }
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

// A list offering 1.2.0.10 with its archive at `archiveUrl`.
std::string List(const std::string& archiveUrl) {
    return "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>" + archiveUrl + "</url>\r\n[/velotrap]\r\n";
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    TempDir folder;
    UpdateChecker checker{folder.path()};
};

TEST_F(UpdateCheckerTest, BeforeAnySettingsTheCheckGoesStraightToTheBuiltInList) {
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    EXPECT_EQ(checker.Client().Proxy().host, "");
    EXPECT_EQ(checker.Client().Proxy().port, 0);
    EXPECT_EQ(checker.Local().Name, "Velotrap");
    EXPECT_EQ(checker.Local().Version, MakeVersion(1, 2, 0, 9));
    EXPECT_EQ(checker.Local().Url, kDefaultUpdateListUrl);
    EXPECT_EQ(checker.Remote().Version, VersionPair{});
    EXPECT_EQ(checker.Remote().Url, "");
    EXPECT_EQ(checker.ArchiveFolder(), folder.path());
}

TEST_F(UpdateCheckerTest, EverySettingsReplaceTheProxyAndTheListsAddress) {
    Settings settings;
    settings.useProxy = true;
    settings.proxy = {true, "proxy.example", 3128, "user", "plain"};
    settings.updateUrl = "http://mirror.test/u.txt";
    checker.Apply(settings);
    const ProxySettings& proxy = checker.Client().Proxy();
    EXPECT_TRUE(proxy.basicAuthentication);
    EXPECT_EQ(proxy.host, "proxy.example");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(proxy.userName, "user");
    EXPECT_EQ(proxy.password, "plain");
    EXPECT_EQ(checker.Local().Url, "http://mirror.test/u.txt");
    // The own version, set after the settings, keeps the address they named.
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    EXPECT_EQ(checker.Local().Url, "http://mirror.test/u.txt");

    // Settings without a proxy must clear the earlier one and bring back the built-in address, not
    // merge with what was there. The own version is no part of the settings and stays.
    checker.Apply(Settings{});
    EXPECT_EQ(checker.Client().Proxy().host, "");
    EXPECT_EQ(checker.Client().Proxy().port, 0);
    EXPECT_EQ(checker.Local().Url, kDefaultUpdateListUrl);
    EXPECT_EQ(checker.Local().Version, MakeVersion(1, 2, 0, 9));
}

TEST_F(UpdateCheckerTest, CheckSavesTheNewerArchiveInTheArchiveFolder) {
    // The list has to name the server's own address, so the handler captures `server` while that
    // is still being built. This works because the reference is used only when a request arrives,
    // after the constructor has returned.
    TestServer server([&server](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply("200 OK", List(server.Url("/new.zip")));
        }
        return Reply("200 OK", "archive bytes");
    });
    Settings settings;
    settings.updateUrl = server.Url("/update.txt");
    // A folder below the temporary one, so that an archive saved in the parent instead would be
    // noticed. It is created here because the check fails on a missing folder.
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directory(data);
    UpdateChecker archiving(data);
    archiving.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    archiving.Apply(settings);
    AnsweringDialogs dialogs;
    archiving.Check(dialogs);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{"Найдена новая версия: 1.2.0.10\nСкачать?"});
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Файл сохранен под именем Velotrap_NEW.zip"});
    EXPECT_EQ(ReadFile(data / "Velotrap_NEW.zip"), "archive bytes");
    EXPECT_FALSE(std::filesystem::exists(folder / "Velotrap_NEW.zip"));
    EXPECT_EQ(archiving.Remote().Version, MakeVersion(1, 2, 0, 10));
    EXPECT_EQ(archiving.Remote().Url, server.Url("/new.zip"));
}

TEST_F(UpdateCheckerTest, CheckGoesThroughTheProxyOfTheSettings) {
    TestServer proxy([](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply("200 OK", List("http://update.velotrap.test/new.zip"));
        }
        return Reply("200 OK", "archive");
    });
    Settings settings;
    settings.useProxy = true;
    settings.proxy = {true, "127.0.0.1", proxy.Port(), "user", "secret"};
    settings.updateUrl = "http://update.velotrap.test/update.txt";
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    checker.Apply(settings);
    AnsweringDialogs dialogs;
    checker.Check(dialogs);

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A proxy gets the whole address in the request line, so a local server can answer for a host
    // name that does not resolve.
    EXPECT_EQ(RequestLine(requests[0]), "GET http://update.velotrap.test/update.txt HTTP/1.1");
    EXPECT_EQ(RequestLine(requests[1]), "GET http://update.velotrap.test/new.zip HTTP/1.1");
    for (const auto& request : requests) {
        // The expected value is built with the program's own Base64(), so this checks the header's
        // form and that both requests carry it, not the encoding itself.
        EXPECT_EQ(FieldValue(request, "Proxy-Authorization"), "Basic " + Base64("user:secret"));
    }
    EXPECT_EQ(ReadFile(folder / "Velotrap_NEW.zip"), "archive");
}

}  // namespace
}  // namespace velotrap
