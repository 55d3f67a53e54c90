/*
 * Checks an http address and splits it into the parts that connecting, the Host field, the request
 * line and cookie matching need. ParseHttpUrl works from the outside in: scheme, forbidden bytes,
 * fragment, authority, then path and query. Whatever does not fit ends in Refuse, which throws, so
 * a returned HttpUrl has passed every check.
 */
#include "core/update/http_url.h"

#include <algorithm>
#include <cctype>

#include "core/error.h"
#include "core/text/strings.h"

namespace velotrap {
namespace {

[[noreturn]] void Refuse(std::string_view text) {
    throw Error("'" + std::string(text) + "' is not an http address");
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

bool IsIpv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// Bytes of 128 and above cannot go on the request line as they are.
std::string EncodeEightBit(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte 0xE9 becomes "%E9". A "%" already in the text is kept, so existing escapes are
        // not encoded twice.
        if (byte >= 0x80) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

}  // namespace

HttpUrl ParseHttpUrl(std::string_view text) {
    constexpr std::string_view kScheme = "http://";
    if (text.size() < kScheme.size() || LowerAscii(text.substr(0, kScheme.size())) != kScheme) {
        Refuse(text);
    }
    // A blank or line break would otherwise end the request line early or start a new header
    // field.
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7F;
        })) {
        Refuse(text);
    }
    std::string_view rest = text.substr(kScheme.size());
    // Cut first, because a fragment may itself hold "/" or "?" and would mislead the searches
    // below.
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    const auto authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    HttpUrl url;
    std::string hostAsWritten;
    std::string_view portText;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        // A bracket closing at index 1 means "[]", an empty address.
        if (close == std::string_view::npos || close == 1) {
            Refuse(text);
        }
        const auto address = authority.substr(1, close - 1);
        if (!std::all_of(address.begin(), address.end(), IsIpv6Character)) {
            Refuse(text);
        }
        // The brackets are dropped for the lookup but stay in hostAsWritten, where they keep the
        // address apart from a port.
        url.host = LowerAscii(address);
        hostAsWritten = authority.substr(0, close + 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            Refuse(text);
        }
        portText = after.empty() ? after : after.substr(1);
    } else {
        // User information fails here: in "user@host" the "@" is no host character, and in
        // "user:pw@host" the text after the colon is no number.
        const auto colon = authority.find(':');
        const auto host = authority.substr(0, colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
            Refuse(text);
        }
        url.host = LowerAscii(host);
        hostAsWritten = host;
        portText =
            colon == std::string_view::npos ? std::string_view{} : authority.substr(colon + 1);
    }
    // A colon with nothing after it is accepted and leaves the default port 80.
    if (!portText.empty()) {
        // Five digits at most keep std::stoi from overflowing; 99999 still gets through and is
        // refused by the range check.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            })) {
            Refuse(text);
        }
        const int port = std::stoi(std::string(portText));
        if (port < 1 || port > 65535) {
            Refuse(text);
        }
        url.port = static_cast<std::uint16_t>(port);
    }

    // Built from the number, not the text: ":80" disappears and ":08080" becomes ":8080".
    url.hostField = url.port == 80 ? hostAsWritten : hostAsWritten + ":" + std::to_string(url.port);

    const auto queryStart = pathAndQuery.find('?');
    std::string path = EncodeEightBit(pathAndQuery.substr(0, queryStart));
    url.path = path.empty() ? "/" : path;
    url.target = url.path;
    if (queryStart != std::string_view::npos) {
        url.target += EncodeEightBit(pathAndQuery.substr(queryStart));
    }
    return url;
}

}  // namespace velotrap
