#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/export/poi_point.h"

namespace velotrap {

// What one byte of a point's name or comment becomes in a point file (its UTF-8 form, a
// reference, or nothing), after its rendering for the kind of text. Eight bytes, the size in the
// last: a form is copied whole, as one word, and the end moved by its size.
struct ByteForm {
    std::array<char, 7> bytes{};
    std::uint8_t size = 0;
};
static_assert(sizeof(ByteForm) == 8);
using ByteFormTable = std::array<ByteForm, 256>;

// The table of one kind of text: `form` turns a byte's rendering (RenderedByte) into what the
// file holds, at most seven bytes.
template <typename Form>
ByteFormTable MakeByteForms(PointText text, Form form) {
    ByteFormTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const std::string bytes = form(RenderedByte(static_cast<char>(byte), text));
        ByteForm& entry = table[static_cast<std::size_t>(byte)];
        entry.size = static_cast<std::uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), entry.bytes.begin());
    }
    return table;
}

// The tables of every kind of text for one kind of file, made by `Make` once, at first use, so
// that a million points cost no conversion of whole texts.
template <ByteFormTable (*Make)(PointText)>
const ByteFormTable& ByteForms(PointText text) {
    static const std::array<ByteFormTable, 3> tables = {
        Make(PointText::Line), Make(PointText::Russian), Make(PointText::Translit)};
    return tables[static_cast<std::size_t>(text)];
}

// Writes the forms of `size` bytes at `out` and returns the end; up to seven bytes past it may
// be written. No branch per byte.
inline char* WriteByteForms(const ByteFormTable& forms, char* out, const char* bytes,
                            std::size_t size) {
    static_assert(std::endian::native == std::endian::little, "the size is the word's top byte");
    for (std::size_t i = 0; i < size; ++i) {
        std::uint64_t form;
        std::memcpy(&form, &forms[static_cast<unsigned char>(bytes[i])], sizeof form);
        std::memcpy(out, &form, sizeof form);
        out += form >> 56;
    }
    return out;
}

}  // namespace velotrap
