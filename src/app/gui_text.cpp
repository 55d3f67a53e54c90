/*
 * Converts code page 1251 text to QString, through UTF-8.
 */
#include "app/gui_text.h"

#include "core/text/cp1251.h"

namespace velotrap::app {

QString FromCp1251(std::string_view text) {
    return FromUtf8(Cp1251ToUtf8(text));
}

}  // namespace velotrap::app
