#include "core/export/poi_point.h"

#include <algorithm>

#include "core/text/integer_text.h"
#include "core/text/strings.h"

namespace velotrap {
namespace {

constexpr int kFractionDigits = 5;
constexpr std::int64_t kScale = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view CommentAfterDashes(std::string_view comment) {
    const auto dashes = comment.find("---");
    return dashes == std::string_view::npos ? std::string_view{} : Trim(comment.substr(dashes + 3));
}

}  // namespace

std::optional<Coordinate> ReadCoordinate(std::string_view text, std::int32_t limitDegrees) {
    text = Trim(text);
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    // Whole degrees, counted only while they can still be within the limit.
    std::int64_t degrees = 0;
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        degrees = std::min<std::int64_t>(degrees * 10 + (text[at] - '0'), limitDegrees + 1);
    }
    std::int64_t fraction = 0;  // the first five decimals, as a number of five digits
    int places = 0;
    bool roundUp = false;
    bool fractionNonZero = false;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits, ++places) {
            const int digit = text[at] - '0';
            fractionNonZero = fractionNonZero || digit != 0;
            if (places < kFractionDigits) {
                fraction = fraction * 10 + digit;
            } else if (places == kFractionDigits) {
                roundUp = digit >= 5;
            }
        }
    }
    if (digits == 0 || at != text.size() || degrees > limitDegrees ||
        (degrees == limitDegrees && fractionNonZero)) {
        return std::nullopt;
    }
    for (; places < kFractionDigits; ++places) {
        fraction *= 10;
    }
    std::int64_t scaled = degrees * kScale + fraction + (roundUp ? 1 : 0);
    return Coordinate{text, static_cast<std::int32_t>(negative ? -scaled : scaled)};
}

std::optional<PoiPoint> PointOf(const CameraRecord& camera) {
    const auto longitude = ReadCoordinate(camera.x, kLongitudeLimit);
    const auto latitude = ReadCoordinate(camera.y, kLatitudeLimit);
    if (!longitude || !latitude) {
        return std::nullopt;
    }
    PoiPoint point{*longitude, *latitude, Trim(camera.name), camera.comment, std::nullopt};
    if (point.name.empty()) {
        point.name = CommentAfterDashes(camera.comment);
    }
    if (const auto speed = TryParseInteger(camera.speed); speed && *speed > 0) {
        point.speed = *speed;
    }
    return point;
}

}  // namespace velotrap
