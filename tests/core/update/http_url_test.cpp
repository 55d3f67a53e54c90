#include "core/update/http_url.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace velotrap {
namespace {

struct UrlCase {
    std::string text;
    std::string host;
    std::uint16_t port;
    std::string hostField;
    std::string path;
    std::string target;
};

TEST(ParseHttpUrl, TakesAbsoluteHttpUrlsApart) {
    const std::vector<UrlCase> cases = {
        {"http://update.test/update.txt", "update.test", 80, "update.test", "/update.txt",
         "/update.txt"},
        {"HTTP://Update.Test:8080/a/b.zip?x=1&y#top", "update.test", 8080, "Update.Test:8080",
         "/a/b.zip", "/a/b.zip?x=1&y"},
        {"http://update.test:80/", "update.test", 80, "update.test", "/", "/"},
        {"http://update.test", "update.test", 80, "update.test", "/", "/"},
        {"http://update.test:", "update.test", 80, "update.test", "/", "/"},
        {"http://update.test?q", "update.test", 80, "update.test", "/", "/?q"},
        {"http://127.0.0.1:65535/x", "127.0.0.1", 65535, "127.0.0.1:65535", "/x", "/x"},
        {"http://[::1]:8080/x", "::1", 8080, "[::1]:8080", "/x", "/x"},
        {"http://[::ffff:127.0.0.1]:8080/u.txt", "::ffff:127.0.0.1", 8080,
         "[::ffff:127.0.0.1]:8080", "/u.txt", "/u.txt"},
        {"http://a.test/\xCF\xF0\xE8?\xE2", "a.test", 80, "a.test", "/%CF%F0%E8", "/%CF%F0%E8?%E2"},
    };
    for (const auto& c : cases) {
        const HttpUrl url = ParseHttpUrl(c.text);
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.hostField, c.hostField) << c.text;
        EXPECT_EQ(url.path, c.path) << c.text;
        EXPECT_EQ(url.target, c.target) << c.text;
    }
    EXPECT_EQ(ParseHttpUrl("http://a.test:8080/b?c#d").Absolute(), "http://a.test:8080/b?c");
}

TEST(ParseHttpUrl, RefusesWhatIsNoAbsoluteHttpUrl) {
    const std::vector<std::string> refused = {
        "",
        "update.test/update.txt",
        "/update.txt",
        "https://update.test/",
        "ftp://update.test/a.zip",
        "http://",
        "http:///a.zip",
        "http://user:pass@update.test/",
        "http://update.test:0/",
        "http://update.test:65536/",
        "http://update.test:8o/",
        "http://update.test:123456/",
        "http://up date.test/",
        "http://update.test/a b.zip",
        "\r\nhttp://update.test/a.zip\r\n",
        "http://update.test/a.zip\r\nX-Injected: 1",
        "http://update.test/a\x7F",
        "http://[::1/",
        "http://[]/",
        "http://[::1]x/",
        "http://[::g]/",
        "http://upd\xE0te.test/",
    };
    for (const auto& text : refused) {
        EXPECT_THROW(ParseHttpUrl(text), Error) << text;
    }
}

}  // namespace
}  // namespace velotrap
