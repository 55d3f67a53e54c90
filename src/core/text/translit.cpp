#include "core/text/translit.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velotrap {
namespace {

// The 33 letters of each alphabet in code page 1251 with their renderings, in table order.
struct Letter {
    unsigned char lower;
    unsigned char upper;
    std::string_view lowerText;
    std::string_view upperText;
};

constexpr std::array<Letter, 33> kTranslitTable{{
    {0xE0, 0xC0, "a", "A"},   {0xE1, 0xC1, "b", "B"},   {0xE2, 0xC2, "v", "V"},
    {0xE3, 0xC3, "g", "G"},   {0xE4, 0xC4, "d", "D"},   {0xE5, 0xC5, "e", "E"},
    {0xB8, 0xA8, "yo", "Yo"}, {0xE6, 0xC6, "zh", "Zh"}, {0xE7, 0xC7, "z", "Z"},
    {0xE8, 0xC8, "i", "I"},   {0xE9, 0xC9, "y", "Y"},   {0xEA, 0xCA, "k", "K"},
    {0xEB, 0xCB, "l", "L"},   {0xEC, 0xCC, "m", "M"},   {0xED, 0xCD, "n", "N"},
    {0xEE, 0xCE, "o", "O"},   {0xEF, 0xCF, "p", "P"},   {0xF0, 0xD0, "r", "R"},
    {0xF1, 0xD1, "s", "S"},   {0xF2, 0xD2, "t", "T"},   {0xF3, 0xD3, "u", "U"},
    {0xF4, 0xD4, "f", "F"},   {0xF5, 0xD5, "kh", "Kh"}, {0xF6, 0xD6, "ts", "Ts"},
    {0xF7, 0xD7, "ch", "Ch"}, {0xF8, 0xD8, "sh", "Sh"}, {0xF9, 0xD9, "shch", "Shch"},
    {0xFC, 0xDC, "'", "'"},   {0xFB, 0xDB, "y", "Y"},   {0xFA, 0xDA, "'", "'"},
    {0xFD, 0xDD, "e", "E"},   {0xFE, 0xDE, "yu", "Yu"}, {0xFF, 0xDF, "ya", "Ya"},
}};

// Byte to rendering, as one word: up to four characters in its low four bytes (the first
// lowest) and their number above them, so that a byte costs one load. A byte that is no letter
// of the table renders as itself.
using RenderingWords = std::array<std::uint64_t, 256>;
static_assert(std::endian::native == std::endian::little, "a word's low byte is stored first");

constexpr std::uint64_t RenderingWord(std::string_view text) {
    std::uint64_t word = std::uint64_t{text.size()} << 32;
    for (std::size_t i = 0; i < text.size(); ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return word;
}

// `comma`: the rendering of ",".
constexpr RenderingWords MakeRenderingWords(std::string_view comma) {
    RenderingWords words{};
    for (std::size_t byte = 0; byte < words.size(); ++byte) {
        words[byte] = std::uint64_t{1} << 32 | byte;
    }
    // The two alphabets share no byte, so the order of these assignments does not matter.
    for (const Letter& letter : kTranslitTable) {
        words[letter.lower] = RenderingWord(letter.lowerText);
        words[letter.upper] = RenderingWord(letter.upperText);
    }
    words[static_cast<unsigned char>(',')] = RenderingWord(comma);
    return words;
}

constexpr RenderingWords kRenderings = MakeRenderingWords(",");
constexpr RenderingWords kCommaBlankingRenderings = MakeRenderingWords(" ");

}  // namespace

// No letter renders as more than four characters.
std::size_t MaxPieceLength(const TranslitPiece& piece) {
    return piece.text.size() * 4;
}

char* CopyTranslit(char* out, const char* text, std::size_t size, bool commasToBlanks) {
    const RenderingWords& renderings = commasToBlanks ? kCommaBlankingRenderings : kRenderings;
    for (const char c : std::string_view(text, size)) {
        const std::uint64_t word = renderings[static_cast<unsigned char>(c)];
        // A fixed four-byte copy is faster than one of the rendering's length; callers leave at
        // least three spare bytes after the piece, which later pieces overwrite.
        const auto characters = static_cast<std::uint32_t>(word);
        std::memcpy(out, &characters, 4);
        out += word >> 32;
    }
    return out;
}

std::string Translit(std::string_view text) {
    const TranslitPiece piece{text};
    std::string out(MaxPieceLength(piece) + 4, '\0');
    out.resize(static_cast<std::size_t>(CopyPiece(out.data(), piece) - out.data()));
    return out;
}

}  // namespace velotrap
