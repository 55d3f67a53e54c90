#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/config/profile_text.h"

namespace velotrap {

// config.ini holds the proxy password sealed with the user's own key (password_key.h): this
// marker, then the random nonce and the authenticated cipher text (XSalsa20-Poly1305) in
// URL-safe Base64 without padding. A value without the marker is a plain password, as older
// files hold it.
inline constexpr std::string_view kProtectedPasswordMarker = "{velotrap-1}";

namespace detail {
inline constexpr std::size_t kSealOverhead = 24 + 16;  // nonce and authentication tag

constexpr std::size_t ProtectedLength(std::size_t passwordLength) {
    return kProtectedPasswordMarker.size() + ((passwordLength + kSealOverhead) * 4 + 2) / 3;
}

constexpr std::size_t MaxProtectableLength() {
    std::size_t length = 0;
    while (ProtectedLength(length + 1) <= kMaxProfileValueLength) {
        ++length;
    }
    return length;
}
}  // namespace detail

// The longest password whose protected form still reads back whole from config.ini.
inline constexpr std::size_t kMaxProtectablePasswordLength = detail::MaxProtectableLength();

// The protected form of `password`, under the key in `keyFile` (made on first use). An empty
// password stays empty and needs no key. Raises Error when the key cannot be had or the
// password is longer than kMaxProtectablePasswordLength.
std::string ProtectPassword(std::string_view password, const std::filesystem::path& keyFile);

// The password held in a stored value: a plain value as it is; a protected one opened with the
// key in `keyFile`, or empty when it cannot be opened (no key, another user's key, damaged).
std::string UnprotectPassword(std::string_view stored, const std::filesystem::path& keyFile);

}  // namespace velotrap
