#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/database/camera_record.h"
#include "core/text/line_pieces.h"
#include "core/text/translit.h"

namespace velotrap {

// The language of the comments in the POI lines, chosen afresh for every record.
enum class CommentMode { Russian, Translit };

// What a POI line is made of: the two coordinates and the speed as the record holds them, the
// name and the comment it is filed under. The parts are referred to, not copied: the line is
// assembled straight from the record's fields.
struct PoiLineParts {
    const std::string_view& x;
    const std::string_view& y;
    const std::string_view& name;
    const std::string_view& speed;
    const std::string_view& comment;
};

// A name or comment in code page 1251 as it is written into a POI line: every comma turned into
// a blank.
struct RussianComment {
    std::string_view text;
};

inline std::size_t MaxPieceLength(const RussianComment& piece) {
    return piece.text.size();
}

inline char* CopyPiece(char* out, const RussianComment& piece) {
    char* const end = CopyPiece(out, piece.text);
    std::replace(out, end, ',', ' ');
    return end;
}

// A name or comment written at `out` as WritePoiLine writes it in `mode`, returning its end;
// up to three bytes past it may be written. The point formats render a record's own bytes
// through this, so that their texts are the line's.
inline char* WritePoiLineText(char* out, std::string_view text, CommentMode mode) {
    return mode == CommentMode::Translit ? CopyPiece(out, TranslitPiece{text, true})
                                         : CopyPiece(out, RussianComment{text});
}

// The most bytes WritePoiLine writes for these parts.
inline std::size_t MaxPoiLineLength(const PoiLineParts& parts) {
    // Transliteration renders a byte as at most four.
    return parts.x.size() + parts.y.size() + parts.speed.size() +
           4 * (parts.name.size() + parts.comment.size()) + 8;
}

// Writes `x,y,<name>@<speed>,"[<comment>]"` at `out`, the name and the comment in code page 1251
// or transliterated as `mode` says, with their commas turned into blanks, and notes the lengths
// of its parts in `shape`. Returns the line's end; up to three bytes past it may be written.
// Inline, and the line assembled in place: it runs for every record of a database.
inline char* WritePoiLine(char* out, const PoiLineParts& parts, CommentMode mode,
                          PoiLineShape& shape) {
    const auto write = [&](const auto& name, const auto& comment) {
        out = CopyPiece(out, parts.x);
        *out++ = ',';
        out = CopyPiece(out, parts.y);
        *out++ = ',';
        char* const nameStart = out;
        out = CopyPiece(out, name);
        shape = {static_cast<std::uint32_t>(parts.x.size()),
                 static_cast<std::uint32_t>(parts.y.size()),
                 static_cast<std::uint32_t>(out - nameStart),
                 static_cast<std::uint32_t>(parts.speed.size())};
        char* const nameEnd = out;
        *out++ = '@';
        out = CopyPiece(out, parts.speed);
        out = CopyPiece(out, std::string_view(",\"["));
        if (parts.name.data() == parts.comment.data() &&
            parts.name.size() <= parts.comment.size()) {
            // The name begins the comment, and both are rendered byte by byte: the name's
            // rendering begins the comment's.
            out = CopyPiece(
                out, std::string_view(nameStart, static_cast<std::size_t>(nameEnd - nameStart)));
            out = CopyPiece(out, comment(parts.comment.substr(parts.name.size())));
        } else {
            out = CopyPiece(out, comment(parts.comment));
        }
        out = CopyPiece(out, std::string_view("]\""));
        return out;
    };
    if (mode == CommentMode::Translit) {
        return write(TranslitPiece{parts.name, true}, [](std::string_view text) {
            return TranslitPiece{text, true};
        });
    }
    return write(RussianComment{parts.name},
                 [](std::string_view text) { return RussianComment{text}; });
}

}  // namespace velotrap
