#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velotrap {

// Reads an integer text: leading blanks (code 32 only), at most one sign, then decimal digits
// within the signed 32-bit range, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and at most
// eight significant hexadecimal digits read as a 32-bit pattern; nothing may follow.
std::optional<std::int32_t> TryParseInteger(std::string_view text);

// Up to nine decimal digits and nothing else, the common case, read without the general rule;
// nothing for any other text (which TryParseInteger may still read).
inline std::optional<std::int32_t> TryPlainDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// As TryParseInteger; a text that is no integer text raises
// ConversionError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

// As TryParseInteger, with `fallback` for a text that is no integer text.
std::int32_t ParseIntegerOr(std::string_view text, std::int32_t fallback);

}  // namespace velotrap
