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
// On Windows the password is sealed by the system for the user (DPAPI) instead: this marker,
// then the sealed blob in the same Base64. Each system reads the other's sealed value as empty.
inline constexpr std::string_view kDpapiPasswordMarker = "{velotrap-dpapi-1}";

namespace detail {
inline constexpr std::size_t kSealOverhead = 24 + 16;  // nonce and authentication tag
// The blob's fields around the cipher text (version, key and algorithm ids, salt, signature)
// and the cipher's padding: about 230 bytes on Windows 10, bounded here.
inline constexpr std::size_t kDpapiOverhead = 320;

constexpr std::size_t Base64Length(std::size_t bytes) {
    return (bytes * 4 + 2) / 3;
}

// The longer of the two sealed forms, so that a password fits on either system.
constexpr std::size_t ProtectedLength(std::size_t passwordLength) {
    const std::size_t sodium =
        kProtectedPasswordMarker.size() + Base64Length(passwordLength + kSealOverhead);
    const std::size_t dpapi =
        kDpapiPasswordMarker.size() + Base64Length(passwordLength + kDpapiOverhead);
    return sodium > dpapi ? sodium : dpapi;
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

// The file of the user's own key that seals the proxy password. On Linux "password.key" in the
// folder "velotrap" of the user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config ($HOME, or the home folder of the user's account); an empty path when no
// home folder can be found. On Windows an empty path: the system keeps the key.
std::filesystem::path DefaultPasswordKeyFile();

// The protected form of `password`, under the key in `keyFile` (made on first use; Windows
// seals with the user's DPAPI key and needs no file). An empty password stays empty and needs
// no key. Raises Error when the key cannot be had or the password is longer than
// kMaxProtectablePasswordLength.
std::string ProtectPassword(std::string_view password, const std::filesystem::path& keyFile);

// The password held in a stored value: a plain value as it is; a protected one opened with the
// key in `keyFile`, or empty when it cannot be opened (no key, another user's key, damaged,
// sealed on the other system).
std::string UnprotectPassword(std::string_view stored, const std::filesystem::path& keyFile);

}  // namespace velotrap
