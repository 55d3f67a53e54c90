/*
 * Checks which cookies a store keeps and which it sends back for a given host, path and time, and
 * the reading of cookie dates. Tests feed Set-Cookie values in and compare the whole Cookie field
 * that comes out, so order counts as well as content. The time is passed in with each call, which
 * lets expiry be tested without waiting.
 */
#include "core/update/cookie_store.h"

#include <gtest/gtest.h>

#include "core/update/cookie_date.h"

namespace velotrap {
namespace {

using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;
using namespace std::chrono_literals;

// 2026-12-15 12:00:00 UTC
const sys_seconds kNow =
    sys_days{std::chrono::year{2026} / std::chrono::December / 15} + std::chrono::hours{12};

class CookieStoreTest : public ::testing::Test {
protected:
    // The default request path lies in the folder "/", so a cookie without a Path goes to every
    // path of its host.
    void Receive(std::string_view setCookie, std::string_view host = "update.velotrap.test",
                 std::string_view path = "/update.txt") {
        store.Receive(setCookie, host, path, kNow);
    }
    std::string For(std::string_view host, std::string_view path = "/", sys_seconds when = kNow) {
        return store.FieldFor(host, path, when);
    }

    CookieStore store;
};

TEST_F(CookieStoreTest, HostOnlyCookieGoesToItsHostAlone) {
    Receive("sid=42");
    EXPECT_EQ(For("update.velotrap.test"), "sid=42");
    EXPECT_EQ(For("files.velotrap.test"), "");
    EXPECT_EQ(For("velotrap.test"), "");
    EXPECT_EQ(For("other.test"), "");
}

TEST_F(CookieStoreTest, DomainCookieGoesToTheDomainAndItsSubdomains) {
    // The leading dot and the letter case of the domain do not matter. A match must start at a
    // label, which is why "notvelotrap.test" gets nothing although it ends in the same letters.
    Receive("sid=42; Domain=.Velotrap.test");
    EXPECT_EQ(For("update.velotrap.test"), "sid=42");
    EXPECT_EQ(For("files.velotrap.test"), "sid=42");
    EXPECT_EQ(For("velotrap.test"), "sid=42");
    EXPECT_EQ(For("notvelotrap.test"), "");
    EXPECT_EQ(For("other.test"), "");
}

TEST_F(CookieStoreTest, DomainThatDoesNotCoverTheHostIsRefused) {
    Receive("a=1; Domain=other.test");
    Receive("b=2; Domain=files.velotrap.test");
    Receive("c=3", "127.0.0.1");
    // "0.0.1" is the tail of the address after a dot, but an IP address has no parent domain, so
    // only c is kept.
    Receive("d=4; Domain=0.0.1", "127.0.0.1");
    EXPECT_EQ(store.Size(), 1u);
    EXPECT_EQ(For("127.0.0.1"), "c=3");
    EXPECT_EQ(For("0.0.1"), "");
}

TEST_F(CookieStoreTest, DomainThatIsAPublicSuffixIsRefusedUnlessItIsTheHost) {
    struct Case {
        const char* host;
        const char* setCookie;
        const char* neighbour;  // another site under the same suffix
        // Holds for the host and the neighbour alike: a refused Domain drops the cookie altogether
        // and does not turn it into one for the host alone.
        bool kept;
    };
    const std::vector<Case> cases = {
        {"update.velotrap.org", "a=1; Domain=org", "velotrap.org", false},
        {"update.velotrap.org", "a=1; Domain=.ORG", "other.org", false},
        {"www.shop.co.uk", "a=1; Domain=co.uk", "www.bank.co.uk", false},
        // A top-level domain the list does not know is a public suffix as well.
        {"update.velotrap.test", "a=1; Domain=test", "other.test", false},
        {"update.velotrap.org", "a=1; Domain=velotrap.org", "files.velotrap.org", true},
        {"www.shop.co.uk", "a=1; Domain=.shop.co.uk", "files.shop.co.uk", true},
        // The root's dot at the end of a host or a domain names the same one.
        {"www.velotrap.co.uk.", "a=1; Domain=co.uk.", "evil.co.uk.", false},
        {"www.velotrap.co.uk.", "a=1; Domain=co.uk", "evil.co.uk", false},
        {"www.velotrap.co.uk", "a=1; Domain=co.uk.", "evil.co.uk.", false},
        {"www.velotrap.co.uk.", "a=1; Domain=velotrap.co.uk.", "files.velotrap.co.uk", true},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps a cookie of an earlier case from answering for this one.
        CookieStore fresh;
        fresh.Receive(c.setCookie, c.host, "/", kNow);
        EXPECT_EQ(fresh.FieldFor(c.host, "/", kNow), c.kept ? "a=1" : "") << c.setCookie;
        EXPECT_EQ(fresh.FieldFor(c.neighbour, "/", kNow), c.kept ? "a=1" : "") << c.setCookie;
    }
    // A public suffix that is the host itself keeps the cookie to that host alone.
    Receive("a=1; Domain=co.uk", "co.uk");
    EXPECT_EQ(For("co.uk"), "a=1");
    EXPECT_EQ(For("shop.co.uk"), "");
}

TEST_F(CookieStoreTest, PathMatching) {
    Receive("root=1; Path=/");
    Receive("dir=2; Path=/files");
    Receive("slash=3; Path=/files/");
    // Without a Path the cookie takes the folder of the request's path.
    Receive("default=4", "update.velotrap.test", "/files/new/update.txt");
    EXPECT_EQ(For("update.velotrap.test", "/"), "root=1");
    // "/files" equals the path of dir, but slash needs the final "/" too and stays out.
    EXPECT_EQ(For("update.velotrap.test", "/files"), "dir=2; root=1");
    // Longer cookie paths come first: "/files/new", "/files/", "/files", then "/".
    EXPECT_EQ(For("update.velotrap.test", "/files/new/a.zip"), "default=4; slash=3; dir=2; root=1");
    // A prefix counts only up to a slash or the end of the path, so "/files" does not cover
    // "/filesx".
    EXPECT_EQ(For("update.velotrap.test", "/filesx"), "root=1");
    EXPECT_EQ(For("update.velotrap.test", "/files/ne"), "slash=3; dir=2; root=1");
    EXPECT_EQ(For("update.velotrap.test", "/files/new"), "default=4; slash=3; dir=2; root=1");
}

TEST_F(CookieStoreTest, DefaultPathAndBadPathAttribute) {
    Receive("a=1", "h.test", "/update.txt");
    // A Path that does not start with a slash is ignored, and the folder of the request, "/x/y",
    // is used instead.
    Receive("b=2; Path=relative", "h.test", "/x/y/update.txt");
    EXPECT_EQ(For("h.test", "/"), "a=1");
    EXPECT_EQ(For("h.test", "/x/y/z"), "b=2; a=1");
    EXPECT_EQ(For("h.test", "/x/z"), "a=1");
}

TEST_F(CookieStoreTest, SameNameDomainAndPathReplacesAndKeepsItsPlace) {
    Receive("first=1");
    Receive("second=2");
    // The new value takes the place of the old one, so first still comes before second.
    Receive("first=3");
    EXPECT_EQ(For("update.velotrap.test"), "first=3; second=2");
    // Another path makes another cookie beside the two already stored, which gives three.
    Receive("first=4; Path=/other");
    EXPECT_EQ(store.Size(), 3u);
}

TEST_F(CookieStoreTest, ExpiryByMaxAgeAndExpires) {
    Receive("session=1");
    Receive("short=2; Max-Age=60");
    Receive("dated=3; Expires=Tue, 15 Dec 2026 13:00:00 GMT");
    // Max-Age wins over Expires, whatever their order.
    Receive("both=4; Max-Age=10; Expires=Wed, 16 Dec 2026 12:00:00 GMT");
    // Neither Max-Age is a whole number, so both are ignored and the cookie stays without an
    // expiry.
    Receive("bad=5; Max-Age=1x; Max-Age=-");
    EXPECT_EQ(For("update.velotrap.test", "/", kNow + 5s),
              "session=1; short=2; dated=3; both=4; bad=5");
    EXPECT_EQ(For("update.velotrap.test", "/", kNow + 30s), "session=1; short=2; dated=3; bad=5");
    EXPECT_EQ(For("update.velotrap.test", "/", kNow + 61s), "session=1; dated=3; bad=5");
    // 13:00:00 is exactly kNow + 3600 s: a cookie is already gone at its moment of expiry.
    EXPECT_EQ(For("update.velotrap.test", "/", kNow + 3600s), "session=1; bad=5");
}

TEST_F(CookieStoreTest, PastExpiryDeletesTheCookie) {
    Receive("a=1");
    Receive("b=2");
    // An expiry that is not in the future erases the stored cookie of the same name, domain and
    // path. The size is checked, so the cookies must be removed and not just left unsent.
    Receive("a=gone; Max-Age=0");
    Receive("b=gone; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
    Receive("c=never; Max-Age=-5");
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(CookieStoreTest, HugeMaxAgeDoesNotOverflow) {
    // The number does not fit in 64 bits. It has to be capped, since wrapping round could give a
    // moment in the past and delete the cookie.
    Receive("a=1; Max-Age=99999999999999999999999999");
    EXPECT_EQ(For("update.velotrap.test", "/", kNow + std::chrono::years{1000}), "a=1");
}

TEST_F(CookieStoreTest, SecureCookiesAreNotKeptOverHttp) {
    Receive("a=1; Secure");
    // Attribute names are matched without regard to case.
    Receive("b=2; secure; HttpOnly");
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(CookieStoreTest, MalformedCookiesAreIgnored) {
    // Control characters are refused in names and values alike. The explicit length 5 keeps the
    // NUL and the "c" after it in the string.
    const std::vector<std::string> refused = {
        "",
        "novalue",
        "=value",
        " = value",
        "a=b\rc",
        "a\n=b",
        "a=b\x7F",
        std::string("a=b\0c", 5),
        "a=" + std::string(5000, 'v'),
    };
    for (const auto& setCookie : refused) {
        Receive(setCookie);
    }
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(CookieStoreTest, BlanksAroundNameAndValueAreDropped) {
    // Only the outer blanks go; the one inside "some value" stays. An empty Domain counts as none,
    // so the cookie remains with its host.
    Receive("  name \t=  some value\t ;  path = /  ; unknown=x; Domain=");
    EXPECT_EQ(For("update.velotrap.test"), "name=some value");
    EXPECT_EQ(For("files.velotrap.test"), "");
}

TEST(ParseCookieDate, ReadsTheUsualFormsAndRefusesBadOnes) {
    const auto expected = sys_days{std::chrono::year{2026} / std::chrono::December / 15} +
                          std::chrono::hours{13} + std::chrono::minutes{4} + seconds{5};
    // Day, month, year and time are found in any of these orders. The two-digit year 26 means
    // 2026, and one-digit time parts are accepted.
    for (const char* text : {"Tue, 15 Dec 2026 13:04:05 GMT", "Tuesday, 15-Dec-26 13:04:05 GMT",
                             "Tue Dec 15 13:04:05 2026", "15 december 2026 13:4:5"}) {
        EXPECT_EQ(ParseCookieDate(text), expected) << text;
    }
    // Here 70 means 1970, so the result is the zero of the system clock.
    EXPECT_EQ(ParseCookieDate("1 Jan 70 00:00:00"), sys_seconds{});
    EXPECT_EQ(ParseCookieDate("15 Dec 2026 23:59:59"),
              sys_days{std::chrono::year{2026} / std::chrono::December / 15} +
                  std::chrono::hours{23} + std::chrono::minutes{59} + seconds{59});
    // Beyond missing parts, this covers values out of range, a day that its month does not have,
    // and numbers with too many digits.
    for (const char* text : {"", "Tue, 15 Dec 2026", "32 Dec 2026 00:00:00", "31 Feb 2026 00:00:00",
                             "15 Dec 1600 00:00:00", "15 Dec 2026 24:00:00", "15 Foo 2026 00:00:00",
                             "15 Dec 2026 00:00:000", "115 Dec 2026 00:00:00", "15 Dec 2026 13::05",
                             "15 Dec 2026 00:60:00"}) {
        EXPECT_FALSE(ParseCookieDate(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace velotrap
