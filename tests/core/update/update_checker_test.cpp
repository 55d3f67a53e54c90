#include "core/update/update_checker.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"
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
using testing::WriteFile;

struct AnsweringDialogs : UpdateDialogs {
    bool AskDownload(const std::string& question) override {
        questions.push_back(Cp1251ToUtf8(question));
        return true;
    }
    void ShowMessage(const std::string& message) override {
        messages.push_back(Cp1251ToUtf8(message));
    }
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

// A list offering 1.2.0.10 with its archive at `archiveUrl`.
std::string List(const std::string& archiveUrl) {
    return "[velotrap]\r\n<ver>1.2.0.10</ver>\r\n<url>" + archiveUrl + "</url>\r\n[/velotrap]\r\n";
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    void WriteConfig(const std::string& bytes) const { WriteFile(folder / "config.ini", bytes); }

    TempDir folder;
    UpdateChecker checker{folder.path(), folder.path(), folder / "password.key"};
};

TEST_F(UpdateCheckerTest, WithoutConfigTheCheckIsOnAndGoesStraightToTheBuiltInList) {
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    EXPECT_FALSE(checker.CheckUpdate());  // nothing read yet
    checker.ReadConfig();
    EXPECT_TRUE(checker.CheckUpdate());
    EXPECT_FALSE(checker.Settings().useProxy);
    EXPECT_EQ(checker.Client().Proxy().host, "");
    EXPECT_EQ(checker.Client().Proxy().port, 0);
    EXPECT_EQ(checker.Local().Name, "Velotrap");
    EXPECT_EQ(checker.Local().Version, MakeVersion(1, 2, 0, 9));
    EXPECT_EQ(checker.Local().Url, kDefaultUpdateListUrl);
    EXPECT_EQ(checker.Remote().Version, VersionPair{});
    EXPECT_EQ(checker.Remote().Url, "");
}

TEST_F(UpdateCheckerTest, EveryReadingReplacesTheProxyTheListsAddressAndTheFlags) {
    WriteConfig(
        "[common]\r\nuseproxy=1\r\ncheckupdate=0\r\n[internet]\r\nproxy=proxy.example\r\n"
        "port=$C38\r\nusername=user\r\npass=plain\r\nupdateurl=http://mirror.test/u.txt\r\n");
    checker.ReadConfig();
    EXPECT_FALSE(checker.CheckUpdate());
    EXPECT_TRUE(checker.Settings().useProxy);
    const ProxySettings& proxy = checker.Client().Proxy();
    EXPECT_TRUE(proxy.basicAuthentication);
    EXPECT_EQ(proxy.host, "proxy.example");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(proxy.userName, "user");
    EXPECT_EQ(proxy.password, "plain");
    EXPECT_EQ(checker.Local().Url, "http://mirror.test/u.txt");
    // The own version, set after the reading, keeps the address the file named.
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    EXPECT_EQ(checker.Local().Url, "http://mirror.test/u.txt");

    WriteConfig("[common]\r\nuseproxy=0\r\n[internet]\r\nproxy=proxy.example\r\nport=3128\r\n");
    checker.ReadConfig();
    EXPECT_TRUE(checker.CheckUpdate());
    EXPECT_EQ(checker.Client().Proxy().host, "");
    EXPECT_EQ(checker.Client().Proxy().port, 0);
    EXPECT_EQ(checker.Local().Url, kDefaultUpdateListUrl);
    EXPECT_EQ(checker.Local().Version, MakeVersion(1, 2, 0, 9));
}

TEST_F(UpdateCheckerTest, TheReaderGetsTheFoldersGivenAtConstruction) {
    std::vector<std::filesystem::path> seen;
    UpdateChecker reading(
        folder / "config", folder / "data", folder / "key" / "password.key",
        [&seen](const std::filesystem::path& configFolder, const std::filesystem::path& keyFile) {
            seen = {configFolder, keyFile};
            Configuration settings;
            settings.checkUpdate = false;
            settings.updateUrl = "http://127.0.0.1:1/list.txt";
            return settings;
        });
    reading.ReadConfig();
    EXPECT_EQ(seen, (std::vector<std::filesystem::path>{folder / "config",
                                                        folder / "key" / "password.key"}));
    EXPECT_FALSE(reading.CheckUpdate());
    EXPECT_EQ(reading.Local().Url, "http://127.0.0.1:1/list.txt");
    EXPECT_EQ(reading.ConfigFolder(), folder / "config");
    EXPECT_EQ(reading.ArchiveFolder(), folder / "data");
    EXPECT_EQ(reading.KeyFile(), folder / "key" / "password.key");
}

TEST_F(UpdateCheckerTest, CheckSavesTheNewerArchiveInTheArchiveFolder) {
    TestServer server([&server](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply("200 OK", List(server.Url("/new.zip")));
        }
        return Reply("200 OK", "archive bytes");
    });
    WriteConfig("[internet]\r\nupdateurl=" + server.Url("/update.txt") + "\r\n");
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directory(data);
    UpdateChecker archiving(folder.path(), data, folder / "password.key");
    archiving.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    archiving.ReadConfig();
    AnsweringDialogs dialogs;
    archiving.Check(dialogs);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{"Найдена новая версия: 1.2.0.10\r\nСкачать?"});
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
    Configuration settings;
    settings.useProxy = true;
    settings.proxy = {true, "127.0.0.1", proxy.Port(), "user", "secret"};
    settings.updateUrl = "http://update.velotrap.test/update.txt";
    checker.SetOwnVersion(MakeVersion(1, 2, 0, 9));
    checker.Apply(settings);
    AnsweringDialogs dialogs;
    checker.Check(dialogs);

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestLine(requests[0]), "GET http://update.velotrap.test/update.txt HTTP/1.1");
    EXPECT_EQ(RequestLine(requests[1]), "GET http://update.velotrap.test/new.zip HTTP/1.1");
    for (const auto& request : requests) {
        EXPECT_EQ(FieldValue(request, "Proxy-Authorization"), "Basic " + Base64("user:secret"));
    }
    EXPECT_EQ(ReadFile(folder / "Velotrap_NEW.zip"), "archive");
}

}  // namespace
}  // namespace velotrap
