/*
 * Drives the HTTP client against local servers that record each request and answer from a script.
 * The tests compare the requests as sent, with and without a proxy, and check how replies end,
 * which ones fail, and how time-outs and stops cut a transfer short. Servers that stand in as
 * proxies let made-up host names be used without a name lookup. The fixture's client is shared
 * within a test, so its proxy, time-outs and cookies carry over from one fetch to the next.
 */
#include "core/update/http_client.h"

#include <gtest/gtest.h>
#include <chrono>
#include <stop_token>
#include <thread>

#include "support/http_test_server.h"

namespace velotrap {
namespace {

using testing::FieldValue;
using testing::Reply;
using testing::RequestLine;
using testing::ScriptedReply;
using testing::TestServer;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
protected:
    // Short waits let a hanging request fail soon. Tests about waiting set their own.
    HttpClientTest() { client.SetTimeouts({2s, 2s}); }

    // Fetches `url` into a text; throws as Get does.
    std::string Fetch(const std::string& url, std::uint64_t limit = 1 << 20) {
        std::string body;
        // The status is assigned only when Get returns, so after a throw it still holds the value
        // from before. The body arrives in pieces and is joined here.
        lastStatus = client.Get(ParseHttpUrl(url), limit,
                                [&body](std::string_view piece) { body += piece; });
        return body;
    }

    // Expects the fetch to fail with this status.
    void ExpectStatusError(const std::string& url, int status) {
        // Only a status error is caught. Any other exception leaves the helper and fails the test
        // by itself.
        try {
            Fetch(url);
            ADD_FAILURE() << "no error for status " << status;
        } catch (const HttpStatusError& error) {
            EXPECT_EQ(error.Status(), status);
        }
    }

    HttpClient client;
    int lastStatus = 0;
};

TEST_F(HttpClientTest, SendsTheFieldsInTheirOrderStraightToTheServer) {
    TestServer server([](const std::string&) { return Reply("200 OK", "list"); });
    EXPECT_EQ(Fetch(server.Url("/update.txt")), "list");
    EXPECT_EQ(lastStatus, 200);
    ASSERT_EQ(server.Requests().size(), 1u);
    // The whole text is compared, so an extra field or a changed order fails as well. The path
    // stands alone in the request line, as no proxy is set.
    EXPECT_EQ(server.Requests()[0],
              "GET /update.txt HTTP/1.1\r\n"
              "Content-Type: text/html\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "Accept: text/html, */*\r\n"
                  "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
                  "\r\n");
}

TEST_F(HttpClientTest, ThroughTheProxyTheRequestLineCarriesTheAbsoluteUrl) {
    TestServer proxy([](const std::string&) { return Reply("200 OK", "via proxy"); });
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "", ""});
    EXPECT_EQ(Fetch("http://update.velotrap.test/update.txt?v=1#part"), "via proxy");
    EXPECT_EQ(Fetch("http://update.velotrap.test:8080/a.zip"), "via proxy");
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "\xEF\xE0\xF0\xEE\xEB\xFC"});
    Fetch("http://update.velotrap.test/update.txt");

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The absolute URL keeps the query but loses "#part", since a fragment is not sent to servers.
    EXPECT_EQ(requests[0],
              "GET http://update.velotrap.test/update.txt?v=1 HTTP/1.1\r\n"
              "Content-Type: text/html\r\n"
              "Host: update.velotrap.test\r\n"
              "Accept: text/html, */*\r\n"
              "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
              "Proxy-Authorization: Basic Og==\r\n"
              "\r\n");
    EXPECT_EQ(RequestLine(requests[1]), "GET http://update.velotrap.test:8080/a.zip HTTP/1.1");
    // Host names the port only when it is not the default 80, as the first request shows.
    EXPECT_EQ(FieldValue(requests[1], "Host"), "update.velotrap.test:8080");
    // The password's code page 1251 bytes are encoded as they are.
    EXPECT_EQ(FieldValue(requests[2], "Proxy-Authorization"), "Basic dXNlcjrv4PDu6/w=");
}

TEST_F(HttpClientTest, ProxyWithoutBasicAuthenticationSendsNoCredentials) {
    TestServer proxy([](const std::string&) { return Reply("200 OK", ""); });
    // The first value turns Basic authentication off, so the user name and password given here
    // must not leave the client.
    client.SetProxy({false, "127.0.0.1", proxy.Port(), "user", "password"});
    Fetch("http://update.velotrap.test/update.txt");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(RequestLine(proxy.Requests()[0]),
              "GET http://update.velotrap.test/update.txt HTTP/1.1");
    EXPECT_EQ(FieldValue(proxy.Requests()[0], "Proxy-Authorization"), "");
}

TEST_F(HttpClientTest, ProxyUserNameAndPasswordAloneDoNotMakeAProxy) {
    TestServer server([](const std::string&) { return Reply("200 OK", "direct"); });
    // Without a proxy host the request goes straight to the server, and the credentials must not
    // go with it.
    client.SetProxy({true, "", 0, "user", "password"});
    EXPECT_EQ(Fetch(server.Url("/update.txt")), "direct");
    EXPECT_EQ(RequestLine(server.Requests()[0]), "GET /update.txt HTTP/1.1");
    EXPECT_EQ(FieldValue(server.Requests()[0], "Proxy-Authorization"), "");
}

TEST_F(HttpClientTest, ReadsBodiesByLengthChunksAndClose) {
    // The chunk sizes 5 and 6 add up to the 11 bytes of "hello world"; the chunk of size 0 ends
    // the body.
    const std::string chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
    const std::vector<std::pair<const char*, ScriptedReply>> replies = {
        // Left open after the reply: the body's end must be found without the close.
        {"length", {Reply("200 OK", "hello world").bytes, false}},
        {"chunked", {chunked, false}},
        {"close", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello world", true}},
    };
    for (const auto& [name, reply] : replies) {
        TestServer server([reply](const std::string&) { return reply; });
        EXPECT_EQ(Fetch(server.Url("/")), "hello world") << name;
    }
}

TEST_F(HttpClientTest, AnyStatusOutside2xxFailsAndRedirectsAreNotFollowed) {
    TestServer target([](const std::string&) { return Reply("200 OK", "moved here"); });
    // The three digits in the request path choose the reply: "/404" gets "404 Not Found". A path
    // that matches none of the listed ones, here "/302", gets the redirect.
    TestServer server([&target](const std::string& request) {
        const std::string line = RequestLine(request);
        for (const char* status : {"304 Not Modified", "401 Unauthorized", "404 Not Found",
                                   "407 Proxy Authentication Required", "500 Server Error"}) {
            if (line.find(std::string(status).substr(0, 3)) != std::string::npos) {
                return Reply(status, "error page");
            }
        }
        return Reply("302 Found", "", "Location: " + target.Url("/") + "\r\n");
    });
    for (const int status : {304, 401, 404, 407, 500, 302}) {
        ExpectStatusError(server.Url("/" + std::to_string(status)), status);
    }
    // The redirect points to a running server, so following it would have left a request there.
    EXPECT_TRUE(target.Requests().empty());
}

TEST_F(HttpClientTest, Status204IsASuccessWithoutBody) {
    TestServer server([](const std::string&) {
        // There is no length and the connection stays open. The client has to know that a 204 has
        // no body, or it would wait until its time-out.
        return ScriptedReply{"HTTP/1.1 204 No Content\r\n\r\n", false};
    });
    EXPECT_EQ(Fetch(server.Url("/")), "");
    EXPECT_EQ(lastStatus, 204);
}

TEST_F(HttpClientTest, StalledServerEndsInATimeOut) {
    client.SetTimeouts({2s, 200ms});
    // The server falls silent at three stages: before the header, inside it and inside the body.
    // Each must end in the same error.
    const std::vector<ScriptedReply> stalls = {
        {"", false, true},
        {"HTTP/1.1 200 OK\r\nContent-Le", false, true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nten bytes.", false, true},
    };
    for (const auto& stall : stalls) {
        TestServer server([stall](const std::string&) { return stall; });
        try {
            Fetch(server.Url("/"));
            ADD_FAILURE() << "no error for " << stall.bytes;
        } catch (const Error& error) {
            // The step time-out, not a broken reply nor the overall deadline.
            EXPECT_TRUE(std::string_view(error.what()).ends_with(": no answer in time"))
                << error.what();
        }
    }
}

TEST_F(HttpClientTest, AStopEndsTheRequestAtOnceWhateverItWaitsFor) {
    // Long waits: only the stop can end these requests within the test's bounds.
    client.SetTimeouts({30s, 30s});
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool stopFromTheBody;  // asked while a piece of the body is handed on, between waits
    };
    const std::vector<Case> cases = {
        {"no answer", {"", false, true}, false},
        {"half a header", {"HTTP/1.1 200 OK\r\nContent-Le", false, true}, false},
        {"part of the body", {header + "ten bytes.", false, true}, false},
        {"between two reads", {header + "ten bytes.", false, true}, true},
    };
    for (const auto& c : cases) {
        // The handler holds `c` by reference, which works because the server ends with each pass
        // of the loop while the cases live on.
        TestServer server([&c](const std::string&) { return c.reply; });
        std::stop_source stop;
        // Declared after `stop`, so it is destroyed first and its thread joined while `stop` still
        // exists.
        std::jthread stopper;
        if (!c.stopFromTheBody) {
            stopper = std::jthread([&stop] {
                // Gives the request time to reach the wait that the stop has to break.
                std::this_thread::sleep_for(300ms);
                stop.request_stop();
            });
        }
        const auto started = std::chrono::steady_clock::now();
        const HttpTransfer transfer{1000,
                                    [&](std::string_view) {
                                        // The stop comes from inside the callback, when the client
                                        // is not waiting for the network, so it must be noticed
                                        // before or during the next read.
                                        if (c.stopFromTheBody) {
                                            stop.request_stop();
                                        }
                                    },
                                    {},
                                    HttpPace::Deadline,
                                    stop.get_token()};
        EXPECT_THROW(client.Get(ParseHttpUrl(server.Url("/")), transfer), TransferStopped)
            << c.name;
        // The bound is the 300 ms before the stop plus one second, far below the 30 s time-outs.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1300ms) << c.name;
        // One request shows that it was sent before the stop and was not repeated after it.
        EXPECT_EQ(server.Requests().size(), 1u) << c.name;
    }
}

TEST_F(HttpClientTest, AStopAskedBeforeTheRequestSendsNothing) {
    TestServer server([](const std::string&) { return Reply("200 OK", "body"); });
    std::stop_source stop;
    // The token is already stopped when Get is called, so the client must look at it before
    // sending.
    stop.request_stop();
    const HttpTransfer transfer{
        1000, [](std::string_view) {}, {}, HttpPace::Deadline, stop.get_token()};
    EXPECT_THROW(client.Get(ParseHttpUrl(server.Url("/")), transfer), TransferStopped);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, BrokenRepliesFail) {
    // In the last reply the connection closes after 5 of the 100 announced bytes. A short body
    // must fail and not pass for a complete one.
    const std::vector<ScriptedReply> broken = {
        {"", true},
        {"not http at all\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", true},
    };
    for (const auto& reply : broken) {
        TestServer server([reply](const std::string&) { return reply; });
        EXPECT_THROW(Fetch(server.Url("/")), Error) << reply.bytes;
    }
}

TEST_F(HttpClientTest, BodyOverTheLimitFails) {
    const std::string body(1000, 'x');
    // The same 1000 bytes come with a length, up to the close, and as one chunk (3e8 is 1000 in
    // hexadecimal), so the limit must hold even when no size is announced beforehand.
    const std::vector<ScriptedReply> replies = {
        Reply("200 OK", body),
        {"HTTP/1.1 200 OK\r\n\r\n" + body, true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + body + "\r\n0\r\n\r\n"},
    };
    for (const auto& reply : replies) {
        TestServer server([reply](const std::string&) { return reply; });
        // The limit is inclusive: 999 refuses the body and 1000 accepts it.
        EXPECT_THROW(Fetch(server.Url("/"), 999), Error);
        EXPECT_EQ(Fetch(server.Url("/"), 1000), body);
    }
}

TEST_F(HttpClientTest, NoServerOrBadProxyPortFails) {
    EXPECT_THROW(Fetch("http://127.0.0.1:" + std::to_string(testing::FreePort()) + "/"), Error);

    TestServer proxy([](const std::string&) { return Reply("200 OK", ""); });
    // These lie just outside the range 1 to 65535. Cutting them to 16 bits would turn -1 into
    // 65535 and 65536 into 0, so the check has to see the full number.
    for (const std::int32_t port : {0, -1, 65536}) {
        client.SetProxy({true, "127.0.0.1", port, "", ""});
        EXPECT_THROW(Fetch("http://update.velotrap.test/"), Error) << port;
    }
    EXPECT_TRUE(proxy.Requests().empty());
}

TEST_F(HttpClientTest, CookiesGoBackToTheirHostOnly) {
    // Cookies are set only in the reply to "/update.txt", so those seen in later requests come
    // from the client's store.
    TestServer proxy([](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply(
                "200 OK", "list",
                "Set-Cookie: sid=abc; Path=/\r\nSet-Cookie: wide=1; Domain=velotrap.test\r\n");
        }
        return Reply("200 OK", "file");
    });
    client.SetProxy({true, "127.0.0.1", proxy.Port(), "", ""});
    Fetch("http://update.velotrap.test/update.txt");
    Fetch("http://update.velotrap.test/files/a.zip");
    Fetch("http://files.velotrap.test/a.zip");
    Fetch("http://other.test/a.zip");

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The first request goes out before any cookie has been received.
    EXPECT_EQ(FieldValue(requests[0], "Cookie"), "");
    EXPECT_EQ(FieldValue(requests[1], "Cookie"), "sid=abc; wide=1");
    // sid has no Domain and stays with update.velotrap.test, while wide covers the whole of
    // velotrap.test and so reaches this host too.
    EXPECT_EQ(FieldValue(requests[2], "Cookie"), "wide=1");
    EXPECT_EQ(FieldValue(requests[3], "Cookie"), "");
    // The Cookie field comes last, after the fields every request carries.
    EXPECT_TRUE(requests[1].ends_with(
        "Proxy-Authorization: Basic Og==\r\nCookie: sid=abc; wide=1\r\n\r\n"));
}

}  // namespace
}  // namespace velotrap
