#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velotrap {

// Reads an integer text: leading blanks (code 32 only), at most one sign, then decimal digits
// within the signed 32-bit range, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and at most
// eight significant hexadecimal digits read as a 32-bit pattern; nothing may follow.
std::optional<std::int32_t> TryParseInteger(std::string_view text);

// Up to nine decimal digits and nothing else, the common case, read without the general rule
// into `value`; false for any other text (which TryParseInteger may still read). Without an
// optional: its flag written as a byte and read back with the value as one word stalls the load.
inline bool ReadPlainDecimal(std::string_view text, std::int32_t& value) {
    const std::size_t size = text.size();
    if (size - 1 < 4) {
        // Up to four digits are read as four, zeros before the first, with no branch on their
        // number: it changes from one record to the next, and a loop's exit would be mispredicted.
        std::uint32_t read = 0;
        std::uint32_t plain = 1;
        for (std::size_t i = 0; i < 4; ++i) {
            // Masks, not conditions, which the compiler may turn back into branches.
            const std::size_t at = size + i - 4;  // wraps before the first digit
            const std::size_t keep = std::size_t{0} - std::size_t{at < size};
            const auto byte = static_cast<unsigned char>(text[at & keep]);
            const std::uint32_t digit =
                (byte - std::uint32_t{'0'}) & static_cast<std::uint32_t>(keep);
            plain &= std::uint32_t{digit <= 9};
            read = read * 10 + digit;
        }
        value = static_cast<std::int32_t>(read);
        return plain != 0;
    }
    if (size == 0 || size > 9) {
        return false;
    }
    std::int32_t read = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        read = read * 10 + (c - '0');
    }
    value = read;
    return true;
}

// As ReadPlainDecimal, as an optional.
inline std::optional<std::int32_t> TryPlainDecimal(std::string_view text) {
    std::int32_t value;
    if (!ReadPlainDecimal(text, value)) {
        return std::nullopt;
    }
    return value;
}

// As TryParseInteger; a text that is no integer text raises
// ConversionError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

// As TryParseInteger, with `fallback` for a text that is no integer text.
std::int32_t ParseIntegerOr(std::string_view text, std::int32_t fallback);

}  // namespace velotrap
