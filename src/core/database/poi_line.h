#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/text/line_store.h"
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

// Appends `x,y,<name>@<speed>,"[<comment>]"` to `lines`, the name and the comment in code
// page 1251 or transliterated as `mode` says, with their commas turned into blanks. Inline, and
// the line assembled in place: it runs for every record of a database.
inline void AppendPoiLine(LineStore& lines, const PoiLineParts& parts, CommentMode mode) {
    const auto append = [&](const auto& name, const auto& comment) {
        lines.Append(parts.x, ",", parts.y, ",", name, "@", parts.speed, ",\"[", comment, "]\"");
    };
    if (mode == CommentMode::Translit) {
        append(TranslitPiece{parts.name, true}, TranslitPiece{parts.comment, true});
    } else {
        append(RussianComment{parts.name}, RussianComment{parts.comment});
    }
}

}  // namespace velotrap
