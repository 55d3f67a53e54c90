// The client through a real proxy: Debian's tinyproxy, started here with Basic authentication.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/update/http_client.h"
#include "core/update/update_check.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velotrap {
namespace {

using testing::FieldValue;
using testing::ReadFile;
using testing::Reply;
using testing::RequestLine;
using testing::TestServer;
using namespace std::chrono_literals;

bool Accepts(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// tinyproxy in the foreground on a free port of 127.0.0.1, accepting the login user/password;
// stopped by its own process id.
class Tinyproxy {
public:
    explicit Tinyproxy(const std::filesystem::path& folder) : port_(testing::FreePort()) {
        const auto config = folder / "tinyproxy.conf";
        log_ = folder / "tinyproxy.log";
        std::ofstream(config) << "Port " << port_
                              << "\nListen 127.0.0.1\nTimeout 10\nMaxClients 5\n"
                                 "Allow 127.0.0.1\nBasicAuth user password\nLogLevel Info\n";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::string program = "tinyproxy", foreground = "-d", option = "-c",
                    configPath = config.string();
        char* arguments[] = {program.data(), foreground.data(), option.data(), configPath.data(),
                             nullptr};
        const int spawned = posix_spawnp(&pid_, "tinyproxy", &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            throw std::runtime_error("tinyproxy cannot be started (Debian package tinyproxy)");
        }
        for (int attempt = 0; !Accepts(port_); ++attempt) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                throw std::runtime_error("tinyproxy ended at once:\n" + ReadFile(log_));
            }
            if (attempt == 200) {
                Stop();
                throw std::runtime_error("tinyproxy does not listen:\n" + ReadFile(log_));
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    ~Tinyproxy() { Stop(); }
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Log() const { return ReadFile(log_); }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    std::uint16_t port_;
    std::filesystem::path log_;
    pid_t pid_ = 0;
};

class TinyproxyTest : public ::testing::Test {
protected:
    TinyproxyTest()
        : origin([this](const std::string& request) {
              if (RequestLine(request).find("/update.txt") != std::string::npos) {
                  return Reply("200 OK", "[velotrap]<ver>1.0.0.6</ver><url>" +
                                             origin.Url("/new.zip") + "</url>[/velotrap]");
              }
              return Reply("200 OK", "archive through the proxy");
          }),
          proxy(folder.path()) {
        client.SetTimeouts({5s, 5s});
    }
    std::string Fetch(const std::string& url) {
        std::string body;
        client.Get(ParseHttpUrl(url), 1 << 20, [&body](std::string_view piece) { body += piece; });
        return body;
    }

    int RefusedStatus(const ProxySettings& settings) {
        client.SetProxy(settings);
        try {
            Fetch(origin.Url("/update.txt"));
        } catch (const HttpStatusError& error) {
            return error.Status();
        }
        return 0;
    }

    testing::TempDir folder;
    TestServer origin;
    Tinyproxy proxy;
    HttpClient client;
};

TEST_F(TinyproxyTest, GoodLoginReachesTheServer) {
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "password"});
    EXPECT_EQ(Fetch(origin.Url("/update.txt")).substr(0, 10), "[velotrap]") << proxy.Log();
    ASSERT_EQ(origin.Requests().size(), 1u);
    EXPECT_EQ(RequestLine(origin.Requests()[0]), "GET /update.txt HTTP/1.1");
    EXPECT_EQ(FieldValue(origin.Requests()[0], "Host"),
              "127.0.0.1:" + std::to_string(origin.Port()));
}

TEST_F(TinyproxyTest, RefusedLoginsFail) {
    // tinyproxy answers a wrong login with 401 and a missing one with 407.
    EXPECT_EQ(RefusedStatus({true, "127.0.0.1", proxy.Port(), "user", "wrong"}), 401);
    EXPECT_EQ(RefusedStatus({true, "127.0.0.1", proxy.Port(), "", ""}), 401);
    EXPECT_EQ(RefusedStatus({false, "127.0.0.1", proxy.Port(), "user", "password"}), 407);
    EXPECT_TRUE(origin.Requests().empty());
}

struct RecordingDialogs : UpdateDialogs {
    bool AskDownload(const std::string&) override { return true; }
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

TEST_F(TinyproxyTest, UpdateCheckReportsTheRefusalOrDownloadsThroughTheProxy) {
    const ProgramInfo local{"Velotrap", MakeVersion(1, 0, 0, 5), origin.Url("/update.txt")};
    const auto archive = folder / "Velotrap_NEW.zip";
    ProgramInfo remote;

    RecordingDialogs refused;
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "wrong"});
    RunUpdateCheck(client, local, remote, folder.path(), refused);
    EXPECT_EQ(refused.messages, (std::vector<std::string>{std::string(kNoConnectionMessage)}));
    EXPECT_FALSE(std::filesystem::exists(archive));

    RecordingDialogs accepted;
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "password"});
    RunUpdateCheck(client, local, remote, folder.path(), accepted);
    EXPECT_EQ(accepted.messages, (std::vector<std::string>{std::string(kArchiveSavedMessage)}))
        << proxy.Log();
    EXPECT_EQ(ReadFile(archive), "archive through the proxy");
    EXPECT_EQ(origin.Requests().size(), 2u);
}

}  // namespace
}  // namespace velotrap
