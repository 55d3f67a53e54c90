#include "core/text/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One step of strict UTF-8 decoding (no overlong forms, no surrogates, nothing above U+10FFFF).
struct Decoded {
    std::size_t length;  // bytes taken: the whole character, or the malformed part (at least 1)
    bool valid;
    std::uint32_t codePoint;
};

Decoded DecodeUtf8(const unsigned char* p, std::size_t available) {
    const unsigned lead = p[0];
    if (lead < 0x80) {
        return {1, true, lead};
    }
    std::size_t needed = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false, 0};
    }
    for (std::size_t k = 1; k <= needed; ++k) {
        if (k >= available || p[k] < low || p[k] > high) {
            return {k, false, 0};
        }
        codePoint = (codePoint << 6) | (p[k] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {needed + 1, true, codePoint};
}

// The code page 1251 byte of every code point below this bound that has one (0: none).
constexpr std::uint32_t kTableEnd = 0x2200;

const std::array<unsigned char, kTableEnd>& Cp1251Bytes() {
    static const auto table = [] {
        std::array<unsigned char, kTableEnd> bytes{};
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            const auto decoded =
                DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
            if (decoded.valid && decoded.codePoint < kTableEnd) {
                bytes[decoded.codePoint] = static_cast<unsigned char>(byte);
            }
        }
        return bytes;
    }();
    return table;
}

bool HasHighOrZeroByte(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    return ((word | ((word - kOnes) & ~word)) & kHighs) != 0;
}

}  // namespace

bool ReadsAsUtf8(std::string_view bytes, TextEncoding encoding) {
    if (encoding != TextEncoding::Auto) {
        return encoding == TextEncoding::Utf8;
    }
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return true;
    }
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    bool sawHighByte = false;
    std::size_t i = 0;
    while (i < size) {
        // Latin text goes eight bytes at a time.
        std::uint64_t word = 0;
        while (i + sizeof word <= size) {
            std::memcpy(&word, p + i, sizeof word);
            if (HasHighOrZeroByte(word)) {
                break;
            }
            i += sizeof word;
        }
        if (i == size || p[i] == 0) {
            break;
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Decoded decoded = DecodeUtf8(p + i, size - i);
        if (!decoded.valid) {
            return false;
        }
        sawHighByte = true;
        i += decoded.length;
    }
    return sawHighByte;
}

std::size_t ConvertUtf8ToCp1251(std::string_view bytes, char* out) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
    }
    const auto& table = Cp1251Bytes();
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            out[written++] = static_cast<char>(p[i++]);
            continue;
        }
        const Decoded decoded = DecodeUtf8(p + i, size - i);
        char byte = '?';
        if (decoded.valid && decoded.codePoint < kTableEnd && table[decoded.codePoint] != 0) {
            byte = static_cast<char>(table[decoded.codePoint]);
        }
        out[written++] = byte;
        i += decoded.length;
    }
    return written;
}

}  // namespace velotrap
