#pragma once

#include <string>
#include <string_view>

namespace velotrap {

// Renders every Cyrillic letter of the code page 1251 alphabets in Latin letters
// ("Щука" gives "Shchuka", the soft and hard signs an apostrophe); every other byte is copied.
std::string Translit(std::string_view text);

// The rendering of a text as a piece of a line that is assembled in place (see line_pieces.h).
struct TranslitPiece {
    std::string_view text;
    // Also turn every comma into a blank, as comments are written.
    bool commasToBlanks = false;
};
std::size_t MaxPieceLength(const TranslitPiece& piece);
char* CopyPiece(char* out, const TranslitPiece& piece);

}  // namespace velotrap
