/*
 * Writes a picture as an 8-bit BMP in one string: headers, palette, then rows of palette indices.
 * The sizes are worked out first because the headers state them before the pixels exist. The
 * colours come from HalftonePalette and the indices from NearestHalftoneIndex, so both refer to
 * the same table.
 */
#include "core/resources/halftone_bmp.h"

#include <cstdint>
#include <unordered_map>

#include "core/resources/halftone.h"

namespace velotrap {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 256 * 4;
// 14 + 40 + 1024 = 1078, the offset of the first pixel.
constexpr std::uint32_t kPixelsAt = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;

void PutU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// The low half goes first, as BMP fields are little-endian: 1078 (0x436) is written as 36 04 00
// 00.
void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::string EncodeHalftoneBmp(const RgbImage& image) {
    // Rounds up to a multiple of 4: a width of 5 gives 8, a width of 8 stays 8.
    const std::uint32_t rowLength = (image.width + 3) / 4 * 4;
    const std::uint32_t imageSize = rowLength * image.height;
    std::string out;
    out.reserve(kPixelsAt + imageSize);
    out += "BM";
    PutU32(out, kPixelsAt + imageSize);
    PutU32(out, 0);  // two reserved words
    PutU32(out, kPixelsAt);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, image.width);
    // A positive height declares rows stored from the bottom up, which the loop below must match.
    PutU32(out, image.height);
    PutU16(out, 1);  // planes
    PutU16(out, 8);  // bits per pixel
    PutU32(out, 0);  // no compression
    PutU32(out, imageSize);
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, 256);
    PutU32(out, 0);  // important colours
    for (const Rgb& colour : HalftonePalette()) {
        out.push_back(static_cast<char>(colour.blue));
        out.push_back(static_cast<char>(colour.green));
        out.push_back(static_cast<char>(colour.red));
        out.push_back('\0');
    }
    // Pictures repeat their colours; each distinct colour is searched for once.
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    // The decrement is part of the test, so the unsigned y runs from height - 1 to 0 and a height
    // of 0 writes no row.
    for (std::uint32_t y = image.height; y-- > 0;) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const Rgb& colour = image.At(x, y);
            const std::uint32_t key =
                std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
            auto found = nearest.find(key);
            if (found == nearest.end()) {
                found = nearest.emplace(key, NearestHalftoneIndex(colour)).first;
            }
            out.push_back(static_cast<char>(found->second));
        }
        out.append(rowLength - image.width, '\0');
    }
    return out;
}

}  // namespace velotrap
