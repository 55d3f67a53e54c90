/*
 * Decodes one UTF-8 character, or measures the malformed part so that the caller can step over it.
 */
#include "core/text/utf8_decode.h"

namespace velotrap {

Utf8Step DecodeUtf8(const unsigned char* p, std::size_t available) {
    const unsigned lead = p[0];
    if (lead < 0x80) {
        return {1, true, lead};
    }
    std::size_t needed = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        // Narrowing the second byte alone rejects overlong forms, surrogates and values above the
        // Unicode range.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false, 0};
    }
    for (std::size_t k = 1; k <= needed; ++k) {
        if (k >= available || p[k] < low || p[k] > high) {
            // The offending byte is not taken, as it may start a character: E2 82 41 gives length
            // 2, and 41 is read next.
            return {k, false, 0};
        }
        codePoint = (codePoint << 6) | (p[k] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {needed + 1, true, codePoint};
}

}  // namespace velotrap
