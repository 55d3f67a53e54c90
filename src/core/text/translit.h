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
// Renders the `size` bytes at `text` as a TranslitPiece at `out` and returns the end.
char* CopyTranslit(char* out, const char* text, std::size_t size, bool commasToBlanks);
// Inline, so that the text's view is passed as its two words: a record's views were just
// stored that way, and reading one back whole would wait for those stores to finish.
inline char* CopyPiece(char* out, const TranslitPiece& piece) {
    return CopyTranslit(out, piece.text.data(), piece.text.size(), piece.commasToBlanks);
}

}  // namespace velotrap
