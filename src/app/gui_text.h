#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velotrap::app {

// A text of the database (code page 1251) as the window shows it.
QString FromCp1251(std::string_view text);

// A text written in the source (UTF-8).
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace velotrap::app
