#pragma once

#include <string>
#include <string_view>

namespace velotrap {

// Renders every Cyrillic letter of the code page 1251 alphabets in Latin letters
// ("Щука" gives "Shchuka", the soft and hard signs an apostrophe); every other byte is copied.
std::string Translit(std::string_view text);

// Appends the rendering of `text` to `out`, for callers that build a line piece by piece.
void AppendTranslit(std::string& out, std::string_view text);

}  // namespace velotrap
