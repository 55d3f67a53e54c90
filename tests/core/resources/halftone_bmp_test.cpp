/*
 * Checks the 8-bit BMP encoder byte by byte, and the 256-colour palette behind it. Images are
 * built in memory with the top row first, passed to EncodeHalftoneBmp, and the returned string is
 * compared at fixed offsets: headers, then colour table, then rows from bottom to top. The palette
 * tests read the colour table both from an encoded file and from HalftonePalette, so the two must
 * agree. They also pin which index NearestHalftoneIndex picks when a colour occurs more than once.
 */
#include "core/resources/halftone_bmp.h"

#include <gtest/gtest.h>

#include <string>

#include "core/resources/halftone.h"

namespace velotrap {
namespace {

// 14 bytes of file header, 40 of information header and 256 palette entries of 4 bytes: 54 + 1024
// = 1078.
constexpr std::size_t kPixelsAt = 1078;

RgbImage Filled(std::uint32_t width, std::uint32_t height, Rgb colour) {
    return {width, height, std::vector<Rgb>(std::size_t{width} * height, colour)};
}

TEST(EncodeHalftoneBmp, SeventeenPixelsWideGivesRowsOfTwentyBytes) {
    RgbImage image = Filled(17, 2, {255, 0, 0});  // top row red
    for (std::uint32_t x = 0; x < 17; ++x) {
        // Index 17 is the start of the second row, which the file stores first.
        image.pixels[17 + x] = {0, 0, 255};  // bottom row blue ...
    }
    image.pixels[33] = {255, 0, 255};  // ... ending in magenta
    const std::string bmp = EncodeHalftoneBmp(image);

    // The explicit length of 54 is needed because the literal holds zero bytes, at which a plain
    // conversion would stop. The size field 5E 04 is 0x45E = 1118, that is 1078 plus two rows of
    // 20.
    const std::string header(
        "BM\x5E\x04\x00\x00\x00\x00\x00\x00\x36\x04\x00\x00"  // file header
        "\x28\x00\x00\x00\x11\x00\x00\x00\x02\x00\x00\x00\x01\x00\x08\x00"
        "\x00\x00\x00\x00\x28\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x01\x00\x00\x00\x00\x00\x00",
        54);
    ASSERT_EQ(bmp.size(), 1118u);
    EXPECT_EQ(bmp.substr(0, 54), header);
    // Bottom row first: blue is entry 15, magenta 195, red 190; three zero bytes pad each row.
    const std::string rows = std::string(16, '\x0F') + '\xC3' + std::string(3, '\0') +
                             std::string(17, '\xBE') + std::string(3, '\0');
    EXPECT_EQ(bmp.substr(kPixelsAt), rows);
}

TEST(EncodeHalftoneBmp, RowLengthsAndSizes) {
    // rowLength is the width rounded up to a multiple of 4, so 4 stays 4 while 5 becomes 8.
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t rowLength;
    };
    for (const Case& c : {Case{1, 1, 4}, Case{2, 3, 4}, Case{3, 1, 4}, Case{4, 2, 4}, Case{5, 1, 8},
                          Case{8, 1, 8}, Case{9, 2, 12}, Case{17, 3, 20}, Case{24, 24, 24}}) {
        // White is entry 225, the end of the colour cube.
        const std::string bmp = EncodeHalftoneBmp(Filled(c.width, c.height, {255, 255, 255}));
        const std::uint32_t imageSize = c.rowLength * c.height;
        ASSERT_EQ(bmp.size(), kPixelsAt + imageSize) << c.width << "x" << c.height;
        // Reads a little-endian number. The casts to unsigned char keep bytes from 0x80 up from
        // being sign-extended into the higher bits.
        auto u32 = [&bmp](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at]) |
                                              static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                              static_cast<unsigned char>(bmp[at + 2]) << 16 |
                                              static_cast<unsigned char>(bmp[at + 3]) << 24);
        };
        EXPECT_EQ(u32(2), kPixelsAt + imageSize);
        EXPECT_EQ(u32(18), c.width);
        EXPECT_EQ(u32(22), c.height);
        EXPECT_EQ(u32(34), imageSize);
        for (std::uint32_t row = 0; row < c.height; ++row) {
            const std::string stored = bmp.substr(kPixelsAt + row * c.rowLength, c.rowLength);
            EXPECT_EQ(stored,
                      std::string(c.width, '\xE1') + std::string(c.rowLength - c.width, '\0'))
                << c.width << "x" << c.height << " row " << row;
        }
    }
}

TEST(HalftonePalette, ColourTableOfTheFile) {
    const std::string bmp = EncodeHalftoneBmp(Filled(1, 1, {}));
    struct Entry {
        std::size_t index;
        Rgb colour;
    };
    // Entries 10 to 225 form a cube with steps of 51, blue changing fastest: index = 10 + 36 * red
    // + 6 * green + blue. Magenta has steps 5, 0, 5 and so lands on 10 + 180 + 5 = 195.
    for (const Entry& e :
         {Entry{0, {0, 0, 0}}, Entry{7, {0xC0, 0xC0, 0xC0}}, Entry{9, {0xA6, 0xCA, 0xF0}},
          Entry{10, {0, 0, 0}}, Entry{15, {0, 0, 255}}, Entry{16, {0, 51, 0}},
          Entry{46, {51, 0, 0}}, Entry{195, {255, 0, 255}}, Entry{225, {255, 255, 255}},
          Entry{226, {10, 10, 10}}, Entry{229, {41, 41, 41}}, Entry{230, {61, 61, 61}},
          Entry{245, {245, 245, 245}}, Entry{246, {0xFF, 0xFB, 0xF0}}, Entry{253, {0xFF, 0, 0xFF}},
          Entry{255, {255, 255, 255}}}) {
        const std::size_t at = 54 + 4 * e.index;
        EXPECT_EQ(bmp.substr(at, 4),
                  std::string({static_cast<char>(e.colour.blue), static_cast<char>(e.colour.green),
                               static_cast<char>(e.colour.red), '\0'}))
            << "entry " << e.index;
        EXPECT_EQ(HalftonePalette()[e.index], e.colour) << "entry " << e.index;
    }
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(bmp[54 + 4 * i + 3], '\0') << "entry " << i;
    }
}

TEST(HalftonePalette, NearestColour) {
    struct Case {
        Rgb colour;
        std::uint8_t index;
    };
    // {10, 200, 30} is nearest to {0, 204, 51}, the cube entry 10 + 4 * 6 + 1 = 35. White is at
    // 225 and 255, and the lower index is expected.
    for (const Case& c :
         {Case{{0, 0, 0}, 0}, Case{{1, 1, 1}, 0}, Case{{7, 7, 7}, 226}, Case{{255, 0, 0}, 190},
          Case{{250, 5, 250}, 195}, Case{{128, 128, 128}, 248}, Case{{10, 200, 30}, 35},
          Case{{0xA6, 0xCA, 0xF0}, 9}, Case{{255, 255, 255}, 225}, Case{{0xFF, 0xFB, 0xF0}, 246}}) {
        EXPECT_EQ(NearestHalftoneIndex(c.colour), c.index)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
    // Every colour of the palette maps to the first entry of that colour.
    const auto& palette = HalftonePalette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t found = NearestHalftoneIndex(palette[i]);
        EXPECT_EQ(palette[found], palette[i]) << i;
        EXPECT_LE(found, i);
    }
}

}  // namespace
}  // namespace velotrap
