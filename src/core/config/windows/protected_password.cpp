/*
 * Seals the proxy password through the system's data protection for config.ini, and opens it
 * again. Sealing turns the password into a binary blob, writes that as Base64 text and puts the
 * DPAPI marker in front; opening takes the same steps backwards. Failures differ by direction:
 * sealing raises Error, while opening gives an empty password.
 */
#include "core/config/protected_password.h"

// windows.h first: wincrypt.h builds on it.
#include <windows.h>

#include <wincrypt.h>

#include <optional>

#include "core/error.h"

namespace velotrap {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// URL-safe Base64 without padding, as the Linux build writes it.
std::string Encode(const unsigned char* bytes, std::size_t size) {
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Older bits may run out at the top: at most 12 are still wanted here, up to 4 left over
        // and the 8 new ones.
        bits = (bits << 8) | bytes[i];
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kAlphabet[(bits >> held) & 63];
        }
    }
    // The 2 or 4 bits left are filled up with zeros on the right: the single byte 0xFF gives "_"
    // and then "w" (3 << 4 = 48).
    if (held > 0) {
        text += kAlphabet[(bits << (6 - held)) & 63];
    }
    return text;
}

// One character outside the alphabet, "=" included, makes the whole text unreadable. Fewer than 8
// bits left at the end are dropped: "_w" holds 12 bits and gives one byte.
std::optional<std::string> Decode(std::string_view text) {
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const auto value = kAlphabet.find(c);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return bytes;
}

// Only points at the bytes, so they must outlive the result. The const is cast away because
// DATA_BLOB has no read-only form; the calls here only read their input.
DATA_BLOB Blob(std::string_view bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// A blob the system allocated, wiped and released on every path.
class SystemBlob {
public:
    SystemBlob() = default;
    SystemBlob(const SystemBlob&) = delete;
    SystemBlob& operator=(const SystemBlob&) = delete;
    ~SystemBlob() {
        if (blob_.pbData != nullptr) {
            ::SecureZeroMemory(blob_.pbData, blob_.cbData);
            ::LocalFree(blob_.pbData);
        }
    }
    // For one call per object: a second result would overwrite the pointer to the first, which
    // would then never be released.
    DATA_BLOB* Out() { return &blob_; }
    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(blob_.pbData), blob_.cbData};
    }

private:
    DATA_BLOB blob_{0, nullptr};
};

}  // namespace

std::filesystem::path DefaultPasswordKeyFile() {
    return {};
}

std::string ProtectPassword(std::string_view password, const std::filesystem::path&) {
    if (password.empty()) {
        return {};
    }
    if (password.size() > kMaxProtectablePasswordLength) {
        throw Error("The proxy password is longer than " +
                    std::to_string(kMaxProtectablePasswordLength) + " characters");
    }
    DATA_BLOB plain = Blob(password);
    SystemBlob sealed;
    if (!::CryptProtectData(&plain, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            sealed.Out())) {
        throw Error("The proxy password cannot be protected");
    }
    std::string stored(kDpapiPasswordMarker);
    stored += Encode(reinterpret_cast<const unsigned char*>(sealed.Bytes().data()),
                     sealed.Bytes().size());
    // The check above rests on an assumed bound for the blob's overhead, but the system decides
    // the real size. A text over the limit would be cut when read back.
    if (stored.size() > kMaxProfileValueLength) {
        throw Error("The proxy password is longer than " +
                    std::to_string(kMaxProtectablePasswordLength) + " characters");
    }
    return stored;
}

std::string UnprotectPassword(std::string_view stored, const std::filesystem::path&) {
    // Tested first, as the next test would take this value for a plain password.
    if (stored.substr(0, kProtectedPasswordMarker.size()) == kProtectedPasswordMarker) {
        return {};
    }
    if (stored.substr(0, kDpapiPasswordMarker.size()) != kDpapiPasswordMarker) {
        return std::string(stored);
    }
    const auto bytes = Decode(stored.substr(kDpapiPasswordMarker.size()));
    if (!bytes) {
        return {};
    }
    DATA_BLOB in = Blob(*bytes);
    SystemBlob plain;
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                              plain.Out())) {
        return {};
    }
    // Copied out before `plain` wipes its memory on return.
    return std::string(plain.Bytes());
}

}  // namespace velotrap
