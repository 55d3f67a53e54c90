#include "core/export/poi_point.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text/integer_text.h"
#include "core/text/strings.h"

namespace velotrap {
namespace {

constexpr int kFractionDigits = 5;
constexpr std::int64_t kScale = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes from both ends what renders as a blank or a control: in a record's own bytes the
// commas too, which the line turns into blanks.
std::string_view TrimRendered(std::string_view text, PointText form) {
    const auto blank = [form](char c) {
        return static_cast<unsigned char>(c) <= ' ' || (form != PointText::Line && c == ',');
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// No rendering makes or removes a "-", so the first "---" of a rendered comment is the
// rendering of the first one of its bytes.
std::string_view CommentAfterDashes(std::string_view comment, PointText form) {
    const auto dashes = comment.find("---");
    return dashes == std::string_view::npos ? std::string_view{}
                                            : TrimRendered(comment.substr(dashes + 3), form);
}

std::optional<PoiPoint> MakePoint(std::string_view x, std::string_view y, std::string_view name,
                                  std::string_view comment, std::optional<std::int32_t> speed,
                                  PointText form) {
    const auto longitude = ReadCoordinate(x, kLongitudeLimit);
    const auto latitude = ReadCoordinate(y, kLatitudeLimit);
    if (!longitude || !latitude) {
        return std::nullopt;
    }
    PoiPoint point{*longitude, *latitude, TrimRendered(name, form), comment, std::nullopt, form};
    if (point.name.empty()) {
        point.name = CommentAfterDashes(comment, form);
    }
    if (speed && *speed > 0) {
        point.speed = *speed;
    }
    return point;
}

// The decimals from `at` to `end` when they are one to eight digits, padded with zeros to
// eight, as one number; nothing for any other text, left to the loop that reads any length.
// They are read as the eight bytes that end the text (from `first` on), which must hold them:
// eight digit bytes checked and added up together.
inline std::optional<std::uint32_t> EightDecimals(const char* first, const char* at,
                                                  const char* end) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const auto count = static_cast<std::size_t>(end - at);
    if (count == 0 || count > 8 || end - first < 8) {
        return std::nullopt;
    }
    std::uint64_t word;
    std::memcpy(&word, end - 8, 8);
    // The decimals first, in the low bytes, and "0" after them.
    word >>= 8 * (8 - count);
    if (count < 8) {
        word |= kZeros << (8 * count);
    }
    // Every byte below 128, and none below "0" (its high bit set after taking "0" away: the
    // lowest such byte borrows from no other) or above "9" (its high bit set after adding 0x46).
    if (((word | (word - kZeros) | (word + 0x4646464646464646)) & kHighBits) != 0) {
        return std::nullopt;
    }
    // Pairs, then fours, then all eight digits, each step a multiplication.
    std::uint64_t digits = word - kZeros;
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FF;
    digits = ((digits & kPairs) * (100 + (std::uint64_t{1000000} << 32)) +
              ((digits >> 16) & kPairs) * (1 + (std::uint64_t{10000} << 32))) >>
             32;
    return static_cast<std::uint32_t>(digits);
}

// The coordinate read, when it lies within the limit.
inline std::optional<Coordinate> Within(std::string_view text, bool negative, std::int64_t degrees,
                                        std::int64_t fraction, bool roundUp, bool fractionNonZero,
                                        std::int32_t limitDegrees) {
    if (degrees > limitDegrees || (degrees == limitDegrees && fractionNonZero)) {
        return std::nullopt;
    }
    const std::int64_t scaled = degrees * kScale + fraction + (roundUp ? 1 : 0);
    return Coordinate{text, static_cast<std::int32_t>(negative ? -scaled : scaled)};
}

}  // namespace

std::optional<Coordinate> ReadCoordinate(std::string_view text, std::int32_t limitDegrees) {
    // The usual form first, read without trimming or loops: a sign or none, one to three
    // digits, a point and one to eight decimals, eight to sixteen bytes in all. Its bytes up to
    // the point lie within the first eight.
    if (text.size() >= 8 && text.size() <= 16) {
        const char* const p = text.data();
        const std::size_t sign = p[0] == '-' || p[0] == '+' ? 1 : 0;
        std::size_t at = sign;
        std::int64_t degrees = 0;
        for (; at < sign + 3 && IsDigit(p[at]); ++at) {
            degrees = degrees * 10 + (p[at] - '0');
        }
        if (at != sign && p[at] == '.') {
            if (const auto decimals = EightDecimals(p, p + at + 1, p + text.size())) {
                return Within(text, p[0] == '-', degrees, *decimals / 1000, *decimals % 1000 >= 500,
                              *decimals != 0, limitDegrees);
            }
        }
    }
    const char* const first = text.data();
    text = Trim(text);
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) {
        ++at;
    }
    // Whole degrees, counted only while they can still be within the limit.
    const char* const wholeStart = at;
    std::int64_t degrees = 0;
    for (; at != end && IsDigit(*at); ++at) {
        degrees = std::min<std::int64_t>(degrees * 10 + (*at - '0'), limitDegrees + 1);
    }
    bool hasDigits = at != wholeStart;
    std::int64_t fraction = 0;  // the first five decimals, as a number of five digits
    bool roundUp = false;
    bool fractionNonZero = false;
    if (at != end && *at == '.') {
        const char* const fractionStart = ++at;
        if (const auto decimals = EightDecimals(first, at, end)) {
            // 12345678 is 0.12345678: five decimals, the sixth rounds, all tell about zero.
            fraction = *decimals / 1000;
            roundUp = *decimals % 1000 >= 500;
            fractionNonZero = *decimals != 0;
            return Within(text, negative, degrees, fraction, roundUp, fractionNonZero,
                          limitDegrees);
        }
        int places = 0;
        for (; places < kFractionDigits && at != end && IsDigit(*at); ++at, ++places) {
            fraction = fraction * 10 + (*at - '0');
        }
        for (; places < kFractionDigits; ++places) {
            fraction *= 10;
        }
        if (at != end && IsDigit(*at)) {
            roundUp = *at >= '5';
        }
        // The decimals past the fifth only round and tell whether the fraction is zero.
        bool tailNonZero = false;
        for (; at != end && IsDigit(*at); ++at) {
            tailNonZero = tailNonZero || *at != '0';
        }
        fractionNonZero = fraction != 0 || tailNonZero;
        hasDigits = hasDigits || at != fractionStart;
    }
    if (!hasDigits || at != end) {
        return std::nullopt;
    }
    return Within(text, negative, degrees, fraction, roundUp, fractionNonZero, limitDegrees);
}

std::string RenderedByte(char byte, PointText text) {
    if (text == PointText::Line) {
        return std::string(1, byte);
    }
    // Room for the longest rendering and the bytes it may write past its end.
    char line[8];
    const char* const end = WritePoiLineText(
        line, std::string_view(&byte, 1),
        text == PointText::Translit ? CommentMode::Translit : CommentMode::Russian);
    return std::string(line, static_cast<std::size_t>(end - line));
}

std::optional<PoiPoint> PointOf(const CameraRecord& camera) {
    auto speed = TryPlainDecimal(camera.speed);
    if (!speed) {
        speed = TryParseInteger(camera.speed);
    }
    return MakePoint(camera.x, camera.y, camera.name, camera.comment, speed, PointText::Line);
}

std::optional<PoiPoint> PointOfFields(const RecordFields& fields, CommentMode mode) {
    // The line's speed text is the field as written, read by the same rule as fields.speed.
    return MakePoint(fields.x, fields.y, fields.name, fields.comment, fields.speed,
                     mode == CommentMode::Translit ? PointText::Translit : PointText::Russian);
}

}  // namespace velotrap
