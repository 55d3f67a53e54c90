#pragma once

#include <cstdint>
#include <string_view>

namespace velotrap {

// One accepted camera as every writer takes it: its POI line `x,y,name@speed,"[comment]"` as a
// CSV file holds it, and the parts of that line as the load built them (the name and the comment
// already in the chosen language, their commas turned into blanks).
struct CameraRecord {
    std::string_view line;
    std::string_view x;
    std::string_view y;
    std::string_view name;
    std::string_view speed;
    std::string_view comment;
};

// The lengths of the parts of a built POI line, found while building it: with the line they
// give back its record without reading the line again.
struct PoiLineShape {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t name = 0;
    std::uint32_t speed = 0;
};

inline CameraRecord RecordOf(std::string_view line, const PoiLineShape& shape) {
    const std::size_t nameStart = shape.x + 1 + shape.y + 1;
    const std::size_t speedStart = nameStart + shape.name + 1;
    const std::size_t commentStart = speedStart + shape.speed + 3;  // past `,"[`
    return {line,
            line.substr(0, shape.x),
            line.substr(shape.x + 1, shape.y),
            line.substr(nameStart, shape.name),
            line.substr(speedStart, shape.speed),
            line.substr(commentStart, line.size() - 2 - commentStart)};
}

// The text that files a speed-limit zone under a speed caption: in `name@speed`, what follows
// the first "@" up to the next one. That is the speed unless the name holds an "@"; a zone
// whose text matches no caption lands in no file.
inline std::string_view SpeedFileText(const CameraRecord& record) {
    if (const auto at = record.name.find('@'); at != std::string_view::npos) {
        const std::string_view rest = record.name.substr(at + 1);
        return rest.substr(0, rest.find('@'));
    }
    return record.speed.substr(0, record.speed.find('@'));
}

}  // namespace velotrap
