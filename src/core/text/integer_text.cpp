/*
 * Reads integer texts without exceptions or locale in TryParseInteger, which strips blanks, sign
 * and prefix in that order and hands the remaining digits to a hexadecimal or a decimal reader.
 * The other two entry points differ only in what they do when it returns nothing: one throws, the
 * other gives the fallback.
 */
#include "core/text/integer_text.h"

#include <string>

#include "core/error.h"

namespace velotrap {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::uint32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Leading zeros are not counted, so "0000000001" is read as 1, while "100000000" has nine
        // significant digits and is refused before the shift could drop its top bits.
        if (significant > 0 || digit != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The magnitude of a decimal text, or nothing when it is no digit run or exceeds 2^31.
std::optional<std::uint32_t> ParseDecimalDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr std::uint64_t kLimit = 2147483648ULL;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > kLimit) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::int32_t> TryParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hex = false;
    // The sign has been taken by now: "-$10" gives -16, but "$-10" fails, since '-' is no
    // hexadecimal digit.
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        hex = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    }
    if (hex) {
        const auto pattern = ParseHexDigits(text);
        if (!pattern) {
            return std::nullopt;
        }
        // Unsigned subtraction wraps, so "-$1" and "$FFFFFFFF" both give -1.
        const std::uint32_t bits = negative ? 0U - *pattern : *pattern;
        return static_cast<std::int32_t>(bits);
    }
    const auto magnitude = ParseDecimalDigits(text);
    // A magnitude of 2147483648 fits only with a minus sign.
    if (!magnitude || (!negative && *magnitude > 2147483647U)) {
        return std::nullopt;
    }
    // Negated as unsigned because 2147483648 has no positive signed counterpart; the bits
    // 0x80000000 become the lowest value.
    const std::uint32_t bits = negative ? 0U - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

std::int32_t ParseInteger(std::string_view text) {
    if (const auto value = TryParseInteger(text)) {
        return *value;
    }
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t ParseIntegerOr(std::string_view text, std::int32_t fallback) {
    return TryParseInteger(text).value_or(fallback);
}

}  // namespace velotrap
