/*
 * Converts text between code page 1251 and UTF-8 through two tables: one written out for the bytes
 * 0x80 to 0xFF, and its inverse, built from it at compile time so that the two directions agree.
 * ASCII skips both tables and passes through unchanged. The way back to code page 1251 writes
 * through a pointer, and its string overload wraps that.
 */
#include "core/text/cp1251.h"

#include <array>
#include <cstdint>

#include "core/text/utf8_decode.h"

namespace velotrap {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF; the one unassigned byte, 0x98, maps to U+0098
// so that every byte survives a round trip.
constexpr std::array<std::uint16_t, 128> kUpperHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Has no four-byte form, so `cp` must stay below 0x10000, as the 16-bit table entries do. 0x0416
// becomes 0xD0 0x96.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code page 1251 byte of every code point below this bound that has one (0: none).
constexpr std::uint32_t kTableEnd = 0x2200;

// Inverts kUpperHalf: 0x0410 stands at index 64, so bytes[0x0410] becomes 0xC0. Every entry must
// lie below kTableEnd; the largest is 0x2122.
constexpr std::array<unsigned char, kTableEnd> MakeCp1251Bytes() {
    std::array<unsigned char, kTableEnd> bytes{};
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        bytes[kUpperHalf[i]] = static_cast<unsigned char>(0x80 + i);
    }
    return bytes;
}

constexpr std::array<unsigned char, kTableEnd> kCp1251Bytes = MakeCp1251Bytes();

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // Two bytes per character is an estimate: entries from 0x0800 up, such as 0x20AC, take three,
    // and the string then grows as needed.
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte < 0x80 ? byte : kUpperHalf[byte - 0x80]);
    }
    return out;
}

// Each step reads at least one byte and writes exactly one, so `written` never passes `i` and
// converting in place overwrites only bytes already read.
std::size_t Utf8ToCp1251(std::string_view text, char* out) {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            out[written++] = static_cast<char>(p[i++]);
            continue;
        }
        const Utf8Step step = DecodeUtf8(p + i, size - i);
        char byte = '?';
        // The bound is tested before the code point is used as an index.
        if (step.valid && step.codePoint < kTableEnd && kCp1251Bytes[step.codePoint] != 0) {
            byte = static_cast<char>(kCp1251Bytes[step.codePoint]);
        }
        out[written++] = byte;
        i += step.length;
    }
    return written;
}

std::string Utf8ToCp1251(std::string_view text) {
    // Sized for the longest result, that of pure ASCII, then cut to the bytes written.
    std::string out(text.size(), '\0');
    out.resize(Utf8ToCp1251(text, out.data()));
    return out;
}

}  // namespace velotrap
