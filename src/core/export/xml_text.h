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

}  // namespace velotrap
