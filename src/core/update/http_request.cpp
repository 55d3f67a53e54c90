/*
 * Writes the text of a GET request from a parsed URL, the proxy settings and a ready Cookie value.
 * UsesProxy decides by the proxy's host alone, and HttpClient uses the same test to choose where
 * to connect, so the form of the request line fits the receiver. Base64 encodes the proxy's
 * credentials.
 */
#include "core/update/http_request.h"

#include <algorithm>
#include <cstdint>

namespace velotrap {

bool UsesProxy(const ProxySettings& proxy) {
    return !proxy.host.empty();
}

std::string BuildGetRequest(const HttpUrl& url, const ProxySettings& proxy,
                            std::string_view cookies) {
    const bool viaProxy = UsesProxy(proxy);
    std::string request = "GET " + (viaProxy ? url.Absolute() : url.target) + " HTTP/1.1\r\n";
    request += "Content-Type: text/html\r\n";
    request += "Host: " + url.hostField + "\r\n";
    request += "Accept: text/html, */*\r\n";
    request += "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    if (viaProxy && proxy.basicAuthentication) {
        request +=
            "Proxy-Authorization: Basic " + Base64(proxy.userName + ":" + proxy.password) + "\r\n";
    }
    if (!cookies.empty()) {
        request += "Cookie: ";
        request += cookies;
        request += "\r\n";
    }
    request += "\r\n";
    return request;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Missing bytes count as zero, so the group has 24 bits in every case.
            group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes fills n + 1 characters and the rest is padding: "Ma" gives
            // 0x4D6100, the indexes 19, 22 and 4, and so "TWE=".
            encoded += k <= count ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
        }
    }
    return encoded;
}

}  // namespace velotrap
