#pragma once

#include <string>
#include <string_view>

namespace velotrap {

// Appends a code page 1251 text to an XML document in UTF-8, as element content or an attribute
// value between double quotes: "&", "<", ">" and '"' become references, and the control
// characters that XML 1.0 does not allow (codes below 32 other than tab, line feed and carriage
// return) are dropped.
void AppendXmlText(std::string& out, std::string_view cp1251);

}  // namespace velotrap
