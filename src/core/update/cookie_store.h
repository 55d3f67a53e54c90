#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// The cookies that replies set during one run of the program, kept in memory only and sent
// back by the rules of RFC 6265: domain and path matching, host-only cookies, expiry by
// Max-Age and Expires. Every request of this program goes over plain http, so Secure cookies
// are neither kept nor sent.
class CookieStore {
public:
    // Takes in one Set-Cookie field value of a reply to a request for `path` on `host` (both
    // as HttpUrl holds them). A cookie that the rules refuse is ignored.
    void Receive(std::string_view setCookie, std::string_view host, std::string_view path,
                 std::chrono::sys_seconds now);

    // The Cookie field value for a request for `path` on `host`: "name=value" pairs joined by
    // "; ", longer paths first, then older cookies first; empty when no cookie matches.
    std::string FieldFor(std::string_view host, std::string_view path,
                         std::chrono::sys_seconds now);

    std::size_t Size() const { return cookies_.size(); }

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;
        std::string path;
        std::chrono::sys_seconds expiry;
        std::uint64_t creation;
        bool hostOnly;
    };

    void DropExpired(std::chrono::sys_seconds now);

    std::vector<Cookie> cookies_;
    std::uint64_t nextCreation_ = 0;
};

}  // namespace velotrap
