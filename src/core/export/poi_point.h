#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/database/camera_record.h"

namespace velotrap {

// A coordinate in decimal degrees, read exactly from its text.
struct Coordinate {
    std::string_view text;            // the text with blanks around it removed
    std::int32_t hundredThousandths;  // degrees × 100000, rounded half away from zero
};

// Reads a decimal number (an optional sign, digits with at most one decimal point, blanks
// around it allowed) whose magnitude is at most `limitDegrees`. Nothing for any other text, an
// exponent or a larger value.
std::optional<Coordinate> ReadCoordinate(std::string_view text, std::int32_t limitDegrees);

inline constexpr std::int32_t kLatitudeLimit = 90;
inline constexpr std::int32_t kLongitudeLimit = 180;

// One camera as the point formats write it.
struct PoiPoint {
    Coordinate longitude;
    Coordinate latitude;
    // The name without blanks around it; when that is empty, the comment's text after its
    // first "---", so that no point goes without a name where the comment has one.
    std::string_view name;
    std::string_view comment;
    // The speed limit in km/h, where the line's speed text is an integer text above 0.
    std::optional<std::int32_t> speed;
};

// The point of a camera; nothing when either coordinate is no number or lies out of range.
std::optional<PoiPoint> PointOf(const CameraRecord& camera);

}  // namespace velotrap
