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
    if (!hasDigits || at != end || degrees > limitDegrees ||
        (degrees == limitDegrees && fractionNonZero)) {
        return std::nullopt;
    }
    const std::int64_t scaled = degrees * kScale + fraction + (roundUp ? 1 : 0);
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
    auto speed = TryPlainDecimal(camera.speed);
    if (!speed) {
        speed = TryParseInteger(camera.speed);
    }
    if (speed && *speed > 0) {
        point.speed = *speed;
    }
    return point;
}

}  // namespace velotrap
