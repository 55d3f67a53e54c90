#include "core/update/http_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "core/error.h"
#include "core/update/http_request.h"

namespace velotrap {
namespace {

struct Received {
    std::string body;
    bool done = false;
    int status = 0;
    std::vector<std::string> cookies;
    // What the header sink heard, once per final 2xx reply.
    std::vector<std::optional<std::uint64_t>> announced;
};

// Feeds `reply` in pieces of `step` bytes, as a connection may deliver it, then the close of
// the connection when `closes` is set.
Received Read(std::string_view reply, std::size_t step, bool closes,
              std::uint64_t limit = 1 << 20) {
    Received received;
    ReplyReader reader(
        limit, [&](std::string_view piece) { received.body += piece; },
        [&](std::optional<std::uint64_t> size) {
            EXPECT_TRUE(received.body.empty()) << "body before the header";
            received.announced.push_back(size);
        });
    for (std::size_t i = 0; i < reply.size(); i += step) {
        reader.Feed(reply.substr(i, step));
    }
    if (closes) {
        reader.FeedEnd();
    }
    received.done = reader.Done();
    received.status = reader.Status();
    received.cookies = reader.SetCookies();
    return received;
}

struct BodyCase {
    const char* name;
    std::string reply;
    bool closes;
};

TEST(ReplyReader, ReadsTheBodyByLengthChunksOrClose) {
    const std::vector<BodyCase> cases = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world", false},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "6;ext=1\r\nhello \r\n5\r\nworld\r\n0\r\nTrailer: x\r\n\r\n",
         false},
        {"close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello world", true},
        {"HTTP/1.0 close", "HTTP/1.0 200 OK\r\n\r\nhello world", true},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{7}, c.reply.size()}) {
            const auto received = Read(c.reply, step, c.closes);
            EXPECT_TRUE(received.done) << c.name << " in pieces of " << step;
            EXPECT_EQ(received.body, "hello world") << c.name << " in pieces of " << step;
        }
    }
}

TEST(ReplyReader, KeepsBinaryBodiesByteForByte) {
    const std::string body("\0\xFF\r\n\x1A zip", 9);
    const auto received = Read("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n" + body, 3, false);
    EXPECT_EQ(received.body, body);
}

TEST(ReplyReader, BodyOfAFailedReplyNeverReachesTheSink) {
    for (const char* status : {"302 Found", "404 Not Found", "407 Proxy Authentication Required",
                               "500 Internal Server Error"}) {
        const auto received =
            Read(std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 4\r\n\r\nbody", 5, false);
        EXPECT_EQ(received.body, "") << status;
        EXPECT_TRUE(received.done);
    }
}

TEST(ReplyReader, NoBodyFor204And304) {
    for (const char* status : {"204 No Content", "304 Not Modified"}) {
        const auto received = Read(std::string("HTTP/1.1 ") + status + "\r\n\r\n", 4, false);
        EXPECT_TRUE(received.done) << status;
        EXPECT_EQ(received.body, "");
    }
}

TEST(ReplyReader, CollectsSetCookieFields) {
    const auto received = Read(
        "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/\r\nX: y\r\nset-cookie: b=2\r\n"
        "Content-Length: 0\r\n\r\n",
        10, false);
    EXPECT_EQ(received.cookies, (std::vector<std::string>{"a=1; Path=/", "b=2"}));
}

TEST(ReplyReader, RefusesMalformedIncompleteAndOversizedReplies) {
    const std::vector<std::pair<std::string, bool>> refused = {
        {"garbage\r\n\r\n", false},
        {"HTTP/1.1 abc OK\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabc", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false},
        {"HTTP/1.1 200 OK\r\nContent-Le", true},
        {"", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\n\r\n" + std::string(101, 'x'), true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n65\r\n" + std::string(101, 'x'),
         false},
        {"HTTP/1.1 200 OK\r\nX: " + std::string(100000, 'x'), false},
    };
    for (const auto& [reply, closes] : refused) {
        EXPECT_THROW(Read(reply, 1000, closes, 100), Error) << reply.substr(0, 60);
    }
    EXPECT_EQ(Read("HTTP/1.1 200 OK\r\n\r\n" + std::string(100, 'x'), 1000, true, 100).body.size(),
              100u);
}

TEST(ReplyReader, InterimRepliesBeforeTheFinalOneAreSkipped) {
    const std::string final =
        "HTTP/1.1 200 OK\r\nSet-Cookie: final=1\r\nContent-Length: 11\r\n\r\nhello world";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"100", "HTTP/1.1 100 Continue\r\n\r\n" + final},
        {"100 and 103",
         "HTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 103 Early Hints\r\nSet-Cookie: early=1\r\nLink: </a.css>\r\n\r\n" +
             final},
        {"199 with a length", "HTTP/1.1 199 Whatever\r\nContent-Length: 4\r\n\r\n" + final},
    };
    for (const auto& [name, reply] : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{9}, reply.size()}) {
            const auto received = Read(reply, step, false);
            EXPECT_TRUE(received.done) << name << " in pieces of " << step;
            EXPECT_EQ(received.status, 200) << name;
            EXPECT_EQ(received.body, "hello world") << name;
            EXPECT_EQ(received.cookies, (std::vector<std::string>{"final=1"})) << name;
            EXPECT_EQ(received.announced, (std::vector<std::optional<std::uint64_t>>{11})) << name;
        }
    }
    // 101 switches the connection to another protocol: it is the final reply, and no success.
    const auto switched = Read("HTTP/1.1 101 Switching Protocols\r\n\r\n" + final, 5, false);
    EXPECT_EQ(switched.status, 101);
    EXPECT_EQ(switched.body, "");
    // A connection that closes after an interim reply has sent no reply.
    EXPECT_THROW(Read("HTTP/1.1 100 Continue\r\n\r\n", 5, true), Error);
}

TEST(ReplyReader, HeaderSinkHearsTheAnnouncedSizeOfASuccessOnly) {
    using Announced = std::vector<std::optional<std::uint64_t>>;
    const std::vector<std::tuple<const char*, std::string, bool, Announced>> cases = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, {5}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         false,
         {std::nullopt}},
        {"close", "HTTP/1.1 200 OK\r\n\r\nhello", true, {std::nullopt}},
        {"204 with a length", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", false, {0}},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\ngone.", false, {}},
    };
    for (const auto& [name, reply, closes, announced] : cases) {
        EXPECT_EQ(Read(reply, 3, closes).announced, announced) << name;
    }
}

TEST(Base64, EncodesByTheStandardAlphabet) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {":", "Og=="},
        {"user:password", "dXNlcjpwYXNzd29yZA=="},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [bytes, encoded] : cases) {
        EXPECT_EQ(Base64(bytes), encoded) << bytes;
    }
}

}  // namespace
}  // namespace velotrap
