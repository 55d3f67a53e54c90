/*
 * Turns the loose date text of a cookie into a time in whole seconds. The text is split into
 * tokens, and each token is offered to the fields still missing, in the order time, day, month,
 * year; the first that can read it takes it. Range checks follow once all four are found, and the
 * calendar has the last word on whether the day exists.
 */
#include "core/update/cookie_date.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/text/strings.h"

namespace velotrap {
namespace {

// The colon, 0x3A, is left out on purpose: it keeps "08:49:37" together as one token, while
// "06-Nov-94" falls apart into three.
bool IsDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
           (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsDelimiter(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsDelimiter(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        // Delimiters at the end of the text leave an empty stretch here, which is no token.
        if (i > start) {
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

// Reads `min` to `max` digits at `position`; they must be followed by the end or a non-digit.
std::optional<int> Digits(std::string_view token, std::size_t& position, std::size_t min,
                          std::size_t max) {
    std::size_t count = 0;
    int value = 0;
    while (position + count < token.size() && IsDigit(token[position + count])) {
        // A run that is too long fails as a whole instead of being cut: "1994" is no number of one
        // or two digits, so a full year cannot be taken for the day.
        if (++count > max) {
            return std::nullopt;
        }
        value = value * 10 + (token[position + count - 1] - '0');
    }
    if (count < min) {
        return std::nullopt;
    }
    // The position moves only on success, past the digits, which leaves ReadTime at the colon.
    position += count;
    return value;
}

// A number of `min` to `max` digits that makes up the token or is followed by a non-digit.
std::optional<int> Number(std::string_view token, std::size_t min, std::size_t max) {
    std::size_t position = 0;
    return Digits(token, position, min, max);
}

struct Time {
    int hour, minute, second;
};

// Reads three fields of one or two digits with a colon between them. What follows the seconds is
// ignored unless it is a digit, so "8:49:37Z" is read and "8:49:370" is not.
std::optional<Time> ReadTime(std::string_view token) {
    std::size_t position = 0;
    std::array<int, 3> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            if (position >= token.size() || token[position] != ':') {
                return std::nullopt;
            }
            ++position;
        }
        const auto field = Digits(token, position, 1, 2);
        if (!field) {
            return std::nullopt;
        }
        fields[i] = *field;
    }
    return Time{fields[0], fields[1], fields[2]};
}

std::optional<unsigned> ReadMonth(std::string_view token) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() < 3) {
        return std::nullopt;
    }
    // Three letters decide, in either case, so "November" and "NOV" both give 11.
    const std::string prefix = LowerAscii(token.substr(0, 3));
    for (unsigned i = 0; i < kMonths.size(); ++i) {
        if (prefix == kMonths[i]) {
            return i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseCookieDate(std::string_view text) {
    std::optional<Time> time;
    std::optional<int> day;
    std::optional<unsigned> month;
    std::optional<int> year;
    // The order of the tests matters. In "06-Nov-94" the token "06" becomes the day because the
    // day is asked before the year; "94" then finds the day taken and becomes the year. A failed
    // reader leaves its field empty for a later token.
    for (const auto token : Tokens(text)) {
        if (!time && (time = ReadTime(token))) {
            continue;
        }
        if (!day && (day = Number(token, 1, 2))) {
            continue;
        }
        if (!month && (month = ReadMonth(token))) {
            continue;
        }
        if (!year) {
            year = Number(token, 2, 4);
        }
    }
    if (!time || !day || !month || !year) {
        return std::nullopt;
    }
    // Two-digit years are spread over two centuries: 94 becomes 1994 and 24 becomes 2024. A
    // three-digit year such as 123 stays as it is and fails the check below.
    if (*year >= 70 && *year <= 99) {
        *year += 1900;
    } else if (*year >= 0 && *year <= 69) {
        *year += 2000;
    }
    if (*day < 1 || *day > 31 || *year < 1601 || time->hour > 23 || time->minute > 59 ||
        time->second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{*month},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // The range check lets 31 pass for any month; a day such as 31 April is refused here.
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days{date} + std::chrono::hours{time->hour} +
           std::chrono::minutes{time->minute} + std::chrono::seconds{time->second};
}

}  // namespace velotrap
