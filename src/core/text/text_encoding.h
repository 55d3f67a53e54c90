#pragma once

#include <cstddef>
#include <string_view>

namespace velotrap {

// How the bytes of a database are taken. Databases are code page 1251 text, but copies saved
// as UTF-8 (with or without a byte-order mark) go around too.
enum class TextEncoding {
    Auto,    // UTF-8 when the bytes start with its byte-order mark or are valid UTF-8 holding a
             // byte above 127; code page 1251 otherwise
    Cp1251,  // never converted
    Utf8,    // always converted; malformed sequences become "?"
};

// Whether `bytes` are to be converted from UTF-8 under `encoding`. The text ends at its first
// NUL byte, and the check stops at the first sequence that is not UTF-8: a code page 1251 text
// fails at its first Cyrillic letter, so a large file costs no more than its Latin head.
bool ReadsAsUtf8(std::string_view bytes, TextEncoding encoding);

// Converts UTF-8 `bytes` to code page 1251 into `out`, which may be `bytes.data()` itself: the
// result is never longer than the input. A leading byte-order mark is dropped, the text ends at
// the first NUL byte, and a character without a code page 1251 byte or a malformed sequence
// becomes one "?". Returns the number of bytes written.
std::size_t ConvertUtf8ToCp1251(std::string_view bytes, char* out);

}  // namespace velotrap
