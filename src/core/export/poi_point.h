#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/database/camera_record.h"
#include "core/database/poi_line.h"
#include "core/database/record_fields.h"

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

// What the bytes of a point's name and comment are, and so how a point file renders them.
enum class PointText : std::uint8_t {
    // Taken from a built POI line: already in its language, their commas already blanks.
    Line,
    // A record's own bytes, rendered as its POI line renders them in Russian (commas become
    // blanks) or in translit.
    Russian,
    Translit,
};

// What a byte of a point's name or comment stands for, in code page 1251: a line's byte itself,
// a record's byte as its POI line renders it (WritePoiLineText). The point formats build their
// tables of forms from this, so that a point from a record and one from its line agree.
std::string RenderedByte(char byte, PointText text);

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
    PointText text = PointText::Line;
};

// The point of a camera; nothing when either coordinate is no number or lies out of range.
std::optional<PoiPoint> PointOf(const CameraRecord& camera);

// The point of a record's own fields, before any POI line is built: the same point, rendered,
// as PointOf gives for the record of the line built from them in `mode`. The name and the
// comment stay the record's bytes; `text` says how they are to be rendered.
std::optional<PoiPoint> PointOfFields(const RecordFields& fields, CommentMode mode);

}  // namespace velotrap
