#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velotrap::app {

// A text of the database (code page 1251) as the window shows it.
QString FromCp1251(std::string_view text);

// An error message for a box. Messages carry file names in the system's encoding (UTF-8) and
// database fields in code page 1251; a message that is not valid UTF-8 is read as code page 1251.
QString MessageForDisplay(std::string_view message);

// A text written in the source (UTF-8).
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace velotrap::app
