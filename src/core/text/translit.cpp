#include "core/text/translit.h"

#include <array>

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

// Byte to rendering; an empty entry means the byte is copied as it is.
using RenderingMap = std::array<std::string_view, 256>;

constexpr RenderingMap MakeRenderingMap() {
    RenderingMap map{};
    // The lower-case alphabet is looked at first; the two alphabets share no byte anyway.
    for (const Letter& letter : kTranslitTable) {
        map[letter.upper] = letter.upperText;
    }
    for (const Letter& letter : kTranslitTable) {
        map[letter.lower] = letter.lowerText;
    }
    return map;
}

constexpr RenderingMap kRenderings = MakeRenderingMap();

}  // namespace

void AppendTranslit(std::string& out, std::string_view text) {
    for (const char c : text) {
        const std::string_view rendering = kRenderings[static_cast<unsigned char>(c)];
        if (rendering.empty()) {
            out += c;
        } else {
            out += rendering;
        }
    }
}

std::string Translit(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    AppendTranslit(out, text);
    return out;
}

}  // namespace velotrap
