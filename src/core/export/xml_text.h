#pragma once

#include <string>
#include <string_view>

#include "core/export/poi_point.h"

namespace velotrap {

// Appends a code page 1251 text to an XML document in UTF-8, as element content or an attribute
// value between double quotes: "&", "<", ">" and '"' become references, and the control
// characters that XML 1.0 does not allow (codes below 32 other than tab, line feed and carriage
// return) are dropped.
void AppendXmlText(std::string& out, std::string_view cp1251);

// Appends the description of a point: its comment, followed by the speed limit where it has
// one ("Main st 5, 60 km/h").
void AppendXmlDescription(std::string& out, const PoiPoint& point);

// The same written at `out`, returning the end: a byte becomes at most six (a reference), and
// up to six bytes past the end may be written, within the lengths below.
char* WriteXmlText(char* out, std::string_view cp1251);
char* WriteXmlDescription(char* out, const PoiPoint& point);

inline std::size_t MaxXmlTextLength(std::string_view cp1251) {
    return 6 * cp1251.size();
}

// The comment, ", ", at most ten digits and " km/h", with room for the last form's bytes.
inline std::size_t MaxXmlDescriptionLength(const PoiPoint& point) {
    return MaxXmlTextLength(point.comment) + 2 + 10 + 5 + 6;
}

}  // namespace velotrap
