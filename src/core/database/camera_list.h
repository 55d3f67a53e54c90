#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/database/camera_record.h"
#include "core/database/poi_line.h"
#include "core/database/poi_line_store.h"

namespace velotrap {

// The cameras of one category in the order they were filed: their POI lines, and what the
// lines alone cannot tell of their parts, so that a writer gets each record's parts exactly as
// they were built.
//
// Coordinates and speeds are record fields, cut at commas, and names have their commas turned
// into blanks: in nearly every line the first two commas end the coordinates and the one "@"
// before the third comma ends the name. The shape noted while building is kept only for a line
// where that does not find it (an "@" in a name or a speed), so that a camera costs its line's
// bytes and no index beside them.
class CameraList {
public:
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    CameraRecord operator[](std::size_t i) const {
        const std::string_view line = lines_[i];
        const auto kept = std::lower_bound(
            kept_.begin(), kept_.end(), i,
            [](const auto& entry, std::size_t index) { return entry.first < index; });
        if (kept != kept_.end() && kept->first == i) {
            return RecordOf(line, kept->second);
        }
        return RecordOf(line, *PlainShape(line));
    }
    const PoiLineStore& Lines() const { return lines_; }

    // Builds the POI line of a record and files it last.
    void Append(const PoiLineParts& parts, CommentMode mode) {
        PoiLineShape shape;
        const std::string_view line = lines_.AppendWritten(MaxPoiLineLength(parts), [&](char* out) {
            return WritePoiLine(out, parts, mode, shape);
        });
        if (!FoundPlainly(line, shape)) {
            kept_.emplace_back(lines_.size() - 1, shape);
        }
    }

private:
    // The shape of a line whose first three commas end its coordinates and its `name@speed`
    // piece, which holds one "@"; nothing for any other line.
    static std::optional<PoiLineShape> PlainShape(std::string_view line) {
        const auto xEnd = line.find(',');
        const auto yEnd = xEnd == std::string_view::npos ? xEnd : line.find(',', xEnd + 1);
        const auto pieceEnd = yEnd == std::string_view::npos ? yEnd : line.find(',', yEnd + 1);
        if (pieceEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view piece = line.substr(yEnd + 1, pieceEnd - yEnd - 1);
        const auto at = piece.find('@');
        if (at == std::string_view::npos || piece.find('@', at + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        return PoiLineShape{
            static_cast<std::uint32_t>(xEnd), static_cast<std::uint32_t>(yEnd - xEnd - 1),
            static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(piece.size() - at - 1)};
    }

    // Whether PlainShape finds `shape` in the line just built with it: the line holds no comma
    // before its comment but the two after the coordinates, and no "@" in its name and speed
    // but the one between them. One pass over the first parts instead of five searches.
    static bool FoundPlainly(std::string_view line, const PoiLineShape& shape) {
        const std::size_t nameStart = std::size_t{shape.x} + 1 + shape.y + 1;
        const std::size_t pieceEnd = nameStart + shape.name + 1 + shape.speed;
        std::size_t commas = 0;
        for (std::size_t i = 0; i < pieceEnd; ++i) {
            commas += line[i] == ',' ? 1 : 0;
        }
        std::size_t ats = 0;
        for (std::size_t i = nameStart; i < pieceEnd; ++i) {
            ats += line[i] == '@' ? 1 : 0;
        }
        return commas == 2 && ats == 1;
    }

    PoiLineStore lines_;
    // The shapes that PlainShape would not find, by the line's position, in order.
    std::vector<std::pair<std::size_t, PoiLineShape>> kept_;
};

}  // namespace velotrap
