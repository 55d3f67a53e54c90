/*
 * Decides whether a database's bytes are to be converted from UTF-8, and does the conversion to
 * code page 1251. ReadsAsUtf8 settles a fixed encoding at once; under Auto it looks for a
 * byte-order mark, then skips Latin text by words and decodes the rest. ConvertUtf8ToCp1251 trims
 * both ends of the text before it hands it on.
 */
#include "core/text/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "core/text/cp1251.h"
#include "core/text/utf8_decode.h"

namespace velotrap {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasHighOrZeroByte(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    // The subtraction can also mark a byte above a zero byte through the borrow, so the result
    // tells that such a byte exists, not where.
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
        const Utf8Step step = DecodeUtf8(p + i, size - i);
        if (!step.valid) {
            return false;
        }
        sawHighByte = true;
        i += step.length;
    }
    // Pure ASCII gives false: its bytes are the same in both encodings, so there is nothing to
    // convert.
    return sawHighByte;
}

std::size_t ConvertUtf8ToCp1251(std::string_view bytes, char* out) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
    }
    return Utf8ToCp1251(bytes, out);
}

}  // namespace velotrap
