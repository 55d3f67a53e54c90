/*
 * Builds a fixed palette of 256 colours and finds the entry closest to a given colour. MakePalette
 * fills it once, on the first call of HalftonePalette, and later calls share that table.
 * NearestHalftoneIndex compares a colour with every entry, so a caller with many pixels gains by
 * remembering results.
 */
#include "core/resources/halftone.h"

namespace velotrap {
namespace {

constexpr std::array<Rgb, 20> kStaticColours{{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0xC0, 0xDC, 0xC0}, {0xA6, 0xCA, 0xF0}, {0xFF, 0xFB, 0xF0}, {0xA0, 0xA0, 0xA4},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

// The order of the four loops fixes the indices: 10 + 216 + 20 + 10 = 256 entries, which fills the
// array exactly.
std::array<Rgb, 256> MakePalette() {
    std::array<Rgb, 256> palette{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        palette[next++] = kStaticColours[i];
    }
    for (int red = 0; red < 6; ++red) {
        for (int green = 0; green < 6; ++green) {
            for (int blue = 0; blue < 6; ++blue) {
                palette[next++] = {static_cast<std::uint8_t>(red * 51),
                                   static_cast<std::uint8_t>(green * 51),
                                   static_cast<std::uint8_t>(blue * 51)};
            }
        }
    }
    for (int step = 1; step < 25; ++step) {
        // Multiples of 5 are skipped because those greys are already in the cube: step 5 would be
        // 51.
        if (step % 5 != 0) {
            // Adding 2 rounds step * 10.2 to the nearest whole number: step 3 gives 155 / 5 = 31.
            const auto level = static_cast<std::uint8_t>((step * 51 + 2) / 5);
            palette[next++] = {level, level, level};
        }
    }
    for (std::size_t i = 10; i < 20; ++i) {
        palette[next++] = kStaticColours[i];
    }
    return palette;
}

int Square(int value) {
    return value * value;
}

}  // namespace

const std::array<Rgb, 256>& HalftonePalette() {
    static const std::array<Rgb, 256> palette = MakePalette();
    return palette;
}

std::uint8_t NearestHalftoneIndex(const Rgb& colour) {
    const auto& palette = HalftonePalette();
    std::size_t best = 0;
    // Above any real distance, which is at most 3 * 255 * 255 = 195075.
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int distance = Square(colour.red - palette[i].red) +
                             Square(colour.green - palette[i].green) +
                             Square(colour.blue - palette[i].blue);
        // Strictly less, so that the earlier of two equally near entries stays.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace velotrap
