#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "core/export/poi_point.h"
#include "core/text/line_pieces.h"

namespace velotrap {

// Appends a code page 1251 text to an XML document in UTF-8, as element content or an attribute
// value between double quotes: "&", "<", ">" and '"' become references, and the control
// characters that XML 1.0 does not allow (codes below 32 other than tab, line feed and carriage
// return) are dropped.
void AppendXmlText(std::string& out, std::string_view cp1251);

// The same written at `out`, returning the end. A byte becomes at most six, and bytes past the
// end may be written, within MaxXmlTextLength.
char* WriteXmlText(char* out, std::string_view cp1251);

// A point's name or comment written at `out` as XML text: rendered as `text` says first (a
// record's own bytes as its POI line renders them), then as above. Every kind of text is
// written through the one table of its kind, whether it comes from a record or from a line.
char* WriteXmlText(char* out, std::string_view text, PointText form);

// A point's name as XML text, then `between`, then the description of the point: its comment,
// followed by the speed limit where it has one ("Main st 5, 60 km/h").
char* WriteXmlNameAndDescription(char* out, const PoiPoint& point, std::string_view between);

// Copies markup or a number into a point, returning the end. Inline and without a call: a point
// is a dozen such pieces, most of them short, the longest (what ends it) a few dozen bytes.
inline char* CopyMarkup(char* out, std::string_view text) {
    if (text.size() <= 16) {
        return CopyPiece(out, text);
    }
    // Sixteen bytes at a time, the last sixteen overlapping those before.
    const std::size_t last = text.size() - 16;
    for (std::size_t i = 0; i < last; i += 16) {
        std::memcpy(out + i, text.data() + i, 16);
    }
    std::memcpy(out + last, text.data() + last, 16);
    return out + text.size();
}

// Six bytes a byte, and room for the whole copy of the last one's form.
inline std::size_t MaxXmlTextLength(std::string_view text) {
    return text.empty() ? 0 : 6 * text.size() + 2;
}

// The name, `between`, the comment, ", ", at most ten digits and " km/h".
inline std::size_t MaxXmlNameAndDescriptionLength(const PoiPoint& point, std::string_view between) {
    return MaxXmlTextLength(point.name) + between.size() + MaxXmlTextLength(point.comment) + 2 +
           10 + 5;
}

}  // namespace velotrap
