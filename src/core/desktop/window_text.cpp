/*
 * Builds two texts for the window: the caption from the program's record, and an error message
 * turned into UTF-8.
 */
#include "core/desktop/window_text.h"

#include "core/error.h"
#include "core/text/cp1251.h"
#include "core/text/utf8_decode.h"

namespace velotrap {
namespace {

bool ValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        const Utf8Step step = DecodeUtf8(p, left);
        if (!step.valid) {
            return false;
        }
        p += step.length;
        left -= step.length;
    }
    return true;
}

}  // namespace

std::string WindowCaption(const ProgramInfo& info) {
    return info.Name + " (ver. " + VersionText(info.Version) + ")";
}

std::string ErrorBoxDisplayText(std::string_view message) {
    const std::string text = ErrorBoxText(std::string(message));
    // A single bad sequence makes the whole text count as code page 1251; the two encodings are
    // not mixed within a message.
    return ValidUtf8(text) ? text : Cp1251ToUtf8(text);
}

}  // namespace velotrap
