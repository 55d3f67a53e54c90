/*
 * Keeps the cookies that servers set and builds the Cookie field for later requests. Receive
 * parses one Set-Cookie value, checks its domain against the host that sent it, and replaces or
 * deletes the stored cookie of the same name, domain and path. FieldFor first drops what has
 * expired, then joins the cookies that match the host and path. The caller passes the current time
 * to both. Hosts are compared byte for byte with lower-cased domain attributes, so they must
 * arrive in lower case.
 */
#include "core/update/cookie_store.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "core/text/strings.h"
#include "core/update/cookie_date.h"
#include "core/update/public_suffix.h"

namespace velotrap {
namespace {

using std::chrono::sys_seconds;

// In bytes, for the trimmed name and value together; a longer pair is ignored, not cut.
constexpr std::size_t kMaxNameAndValue = 4096;

// Control characters other than the tab never belong in a cookie, and would break the
// Cookie field of the next request.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsIpAddress(std::string_view host) {
    return host.find(':') != std::string_view::npos ||
           (!host.empty() && std::isdigit(static_cast<unsigned char>(host.back())) &&
            std::all_of(host.begin(), host.end(), [](char c) {
                return c == '.' || std::isdigit(static_cast<unsigned char>(c));
            }));
}

bool DomainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) {
        return true;
    }
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.' && !IsIpAddress(host);
}

bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (!requestPath.starts_with(cookiePath)) {
        return false;
    }
    // The prefix must end at a path boundary: "/maps" covers "/maps/north" but not "/mapstore".
    // The index is in range, because the request path is longer than its prefix once the sizes
    // differ.
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           requestPath[cookiePath.size()] == '/';
}

std::string DefaultPath(std::string_view requestPath) {
    if (!requestPath.starts_with('/')) {
        return "/";
    }
    const auto last = requestPath.rfind('/');
    // The directory of the request without its last slash: "/maps/north" gives "/maps", and
    // "/maps" gives "/".
    return last == 0 ? "/" : std::string(requestPath.substr(0, last));
}

// Max-Age: an optional "-" and digits. Zero or less means at once; very large values are kept
// at the latest time the clock can hold.
std::optional<sys_seconds> MaxAgeExpiry(std::string_view value, sys_seconds now) {
    const bool negative = value.starts_with('-');
    const auto digits = negative ? value.substr(1) : value;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    if (negative || digits.find_first_not_of('0') == std::string_view::npos) {
        // The earliest time lies before any real `now`, so Receive deletes the cookie.
        return sys_seconds::min();
    }
    // Half the clock's range is taken as the limit, and `room` is what remains of it after `now`,
    // so the sum at the end cannot overflow.
    const auto latest = sys_seconds::max().time_since_epoch().count() / 2;
    const auto room = latest - now.time_since_epoch().count();
    std::int64_t delta = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        // Tested before the multiplication, which could itself overflow. With room for 100, 9
        // followed by 9 passes, as 9 is not above 91 / 10, and gives 99; 10 followed by 5 is above
        // 95 / 10 and gives the latest time.
        if (delta > (room - digit) / 10) {
            return sys_seconds{std::chrono::seconds{latest}};
        }
        delta = delta * 10 + digit;
    }
    return now + std::chrono::seconds{delta};
}

// "www.velotrap.co.uk." and "www.velotrap.co.uk" name one host: hosts and domains are compared
// without the root's dot, or "co.uk." would pass for a private domain.
std::string_view WithoutRootDot(std::string_view name) {
    return name.ends_with('.') ? name.substr(0, name.size() - 1) : name;
}

}  // namespace

void CookieStore::Receive(std::string_view setCookie, std::string_view fullHost,
                          std::string_view path, sys_seconds now) {
    const std::string_view host = WithoutRootDot(fullHost);
    const auto pairEnd = setCookie.find(';');
    const auto pair = setCookie.substr(0, pairEnd);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const auto name = TrimBlanks(pair.substr(0, equals));
    const auto value = TrimBlanks(pair.substr(equals + 1));
    // The value may be empty, the name may not. Both go into the request field as they stand,
    // which is why control characters are refused here.
    if (name.empty() || name.size() + value.size() > kMaxNameAndValue ||
        HasControlCharacter(name) || HasControlCharacter(value)) {
        return;
    }

    std::optional<sys_seconds> maxAge;
    std::optional<sys_seconds> expires;
    std::optional<std::string> domainAttribute;
    std::optional<std::string> pathAttribute;
    bool secure = false;
    auto attributes =
        pairEnd == std::string_view::npos ? std::string_view{} : setCookie.substr(pairEnd + 1);
    while (!attributes.empty()) {
        const auto end = attributes.find(';');
        const auto attribute = attributes.substr(0, end);
        attributes =
            end == std::string_view::npos ? std::string_view{} : attributes.substr(end + 1);
        const auto attributeEquals = attribute.find('=');
        const auto attributeName = LowerAscii(TrimBlanks(attribute.substr(0, attributeEquals)));
        const auto attributeValue = attributeEquals == std::string_view::npos
                                        ? std::string_view{}
                                        : TrimBlanks(attribute.substr(attributeEquals + 1));
        // For each attribute the last valid occurrence counts.
        if (attributeName == "expires") {
            if (const auto date = ParseCookieDate(attributeValue)) {
                expires = date;
            }
        } else if (attributeName == "max-age") {
            if (const auto expiry = MaxAgeExpiry(attributeValue, now)) {
                maxAge = expiry;
            }
        } else if (attributeName == "domain") {
            if (!attributeValue.empty()) {
                const auto domain =
                    attributeValue.starts_with('.') ? attributeValue.substr(1) : attributeValue;
                domainAttribute = LowerAscii(WithoutRootDot(domain));
            }
        } else if (attributeName == "path") {
            // A path that is empty or does not start with a slash still counts as an occurrence:
            // it puts the default path in place of an earlier one.
            pathAttribute =
                attributeValue.starts_with('/') ? std::string(attributeValue) : DefaultPath(path);
        } else if (attributeName == "secure") {
            secure = true;
        }
    }
    // Dropped before the store is touched, so an older cookie of the same name stays.
    if (secure) {
        return;
    }

    // Without Max-Age or Expires the cookie keeps the latest time and lasts as long as the store
    // does.
    Cookie cookie{std::string(name), std::string(value), {}, {}, sys_seconds::max(), 0, true};
    // Max-Age wins over Expires, whichever of them comes first in the text.
    if (maxAge) {
        cookie.expiry = *maxAge;
    } else if (expires) {
        cookie.expiry = *expires;
    }
    // A public suffix may name the host itself, which then keeps the cookie to itself; a
    // cookie for a public suffix above the host would reach every site under it.
    if (domainAttribute && !domainAttribute->empty() && IsPublicSuffix(*domainAttribute)) {
        if (*domainAttribute != host) {
            return;
        }
        // With the attribute gone, the cookie is stored below as one for this host alone.
        domainAttribute.reset();
    }
    if (domainAttribute && !domainAttribute->empty()) {
        // A host may set a cookie for itself or a domain above it: "a.velotrap.com" may name
        // "velotrap.com", but not "b.velotrap.com".
        if (!DomainMatches(host, *domainAttribute)) {
            return;
        }
        cookie.domain = *domainAttribute;
        cookie.hostOnly = false;
    } else {
        cookie.domain = std::string(host);
    }
    cookie.path = pathAttribute ? *pathAttribute : DefaultPath(path);

    cookie.creation = nextCreation_++;
    // Name, domain and path together identify a cookie, and the store holds at most one for each
    // such triple. Whether it is host-only is not part of the key, so a cookie of one kind
    // replaces the other.
    const auto old = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& kept) {
        return kept.name == cookie.name && kept.domain == cookie.domain && kept.path == cookie.path;
    });
    if (old != cookies_.end()) {
        // The replacement inherits the old number, so an updated cookie keeps its place among
        // those of equal path length in FieldFor.
        cookie.creation = old->creation;
        cookies_.erase(old);
    }
    // An expiry in the past is how a server deletes a cookie: the old one is gone, the new one
    // is not kept.
    if (cookie.expiry > now) {
        cookies_.push_back(std::move(cookie));
    }
}

std::string CookieStore::FieldFor(std::string_view fullHost, std::string_view path,
                                  sys_seconds now) {
    const std::string_view host = WithoutRootDot(fullHost);
    // Must come before the pointers are collected: erasing from the store afterwards would leave
    // them dangling.
    DropExpired(now);
    std::vector<const Cookie*> matching;
    for (const auto& cookie : cookies_) {
        const bool hostMatches =
            cookie.hostOnly ? host == cookie.domain : DomainMatches(host, cookie.domain);
        if (hostMatches && PathMatches(path, cookie.path)) {
            matching.push_back(&cookie);
        }
    }
    // Longer paths come first, so the more specific cookie leads when two share a name; among
    // equal lengths the older one does.
    std::stable_sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
        if (a->path.size() != b->path.size()) {
            return a->path.size() > b->path.size();
        }
        return a->creation < b->creation;
    });
    std::string field;
    for (const auto* cookie : matching) {
        if (!field.empty()) {
            field += "; ";
        }
        field += cookie->name + "=" + cookie->value;
    }
    return field;
}

void CookieStore::DropExpired(sys_seconds now) {
    // A cookie that expires exactly now is gone, in line with Receive, which keeps one only when
    // its expiry is later than now.
    std::erase_if(cookies_, [now](const Cookie& cookie) { return cookie.expiry <= now; });
}

}  // namespace velotrap
