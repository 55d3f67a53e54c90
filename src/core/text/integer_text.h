#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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

// As ReadPlainDecimal, for a text with at least three bytes before it that may be read, as a
// record's fields after its third have: up to four digits are read as the four bytes that end
// the text, the bytes before it taken as zeros, in a few steps on one word.
inline bool ReadPlainDecimalField(std::string_view text, std::int32_t& value) {
    const std::size_t size = text.size();
    if (size - 1 >= 4) {
        return ReadPlainDecimal(text, value);
    }
    // The first of the four bytes the lowest, whatever the processor's byte order.
    std::uint64_t word;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t bytes;
        std::memcpy(&bytes, text.data() + size - 4, sizeof bytes);
        word = bytes;
    } else {
        const auto* const end = reinterpret_cast<const unsigned char*>(text.data() + size);
        word = std::uint64_t{end[-4]} | std::uint64_t{end[-3]} << 8 | std::uint64_t{end[-2]} << 16 |
               std::uint64_t{end[-1]} << 24;
    }
    const std::uint64_t before = (std::uint64_t{1} << ((4 - size) * 8)) - 1;
    word = (word & ~before) | (0x30303030 & before);
    // A byte below '0' borrows into its top bit; one above '9' carries into it.
    if ((((word - 0x30303030) | (word + 0x46464646)) & 0x80808080) != 0) {
        return false;
    }
    std::uint64_t digits = word - 0x30303030;
    digits = ((digits * 10) + (digits >> 8)) & 0x00FF00FF;  // two-digit pairs
    digits = ((digits * 100) + (digits >> 16)) & 0xFFFF;
    value = static_cast<std::int32_t>(digits);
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
