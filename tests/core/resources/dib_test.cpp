/*
 * Checks how DecodeDib turns the bytes of a device-independent bitmap into a width, a height and
 * RGB pixels. The bitmaps are put together in memory as strings: a header, then any bit field
 * masks or colour table, then the pixel rows. One table pairs readable bitmaps with their exact
 * pixels, the other lists input that must give an empty result. The cases share no state, so a new
 * one needs only a new row in its table.
 */
#include "core/resources/dib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_library.h"

namespace velotrap {
namespace {

using test::InfoHeader;
using test::Palette;

// Takes the values as unsigned so that bytes above 127 need no cast at the call, and keeps zero
// bytes, which a plain string literal would end at.
std::string Bytes(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (const unsigned value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// A version 5 header (124 bytes) with bit fields for red, green, blue and alpha.
std::string Version5Header(std::int32_t width, std::int32_t height, std::uint32_t red,
                           std::uint32_t green, std::uint32_t blue) {
    // The header starts with its own size in little-endian order, and 124 fits in the first byte,
    // so changing that byte is enough. The masks then land at offset 40, inside the larger header,
    // and zeros fill it up to 124 bytes. Pixels follow directly, whereas after a 40-byte header
    // the masks stand between header and pixels.
    std::string header = InfoHeader(width, height, 32, 3);
    header[0] = 124;
    test::PutU32(header, red);
    test::PutU32(header, green);
    test::PutU32(header, blue);
    test::PutU32(header, 0xFF000000u);
    header.resize(124, '\0');
    return header;
}

// The old 12-byte form: sizes are 16-bit, and its colour table has three bytes an entry instead of
// four.
std::string CoreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bitCount) {
    std::string header;
    test::PutU32(header, 12);
    test::PutU16(header, width);
    test::PutU16(header, height);
    test::PutU16(header, 1);
    test::PutU16(header, bitCount);
    return header;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};

// The height is not stored but worked out as pixels.size() / width, so pixels must hold whole
// rows.
struct DecodeCase {
    const char* what;
    std::string dib;
    std::uint32_t width;
    std::vector<Rgb> pixels;  // rows top to bottom
};

// Rows are padded to four bytes and stored bottom row first unless the height is negative. In the
// first case 0xA0 is 1010 0000 in binary, giving indexes 1, 0, 1 and so blue, red, blue for the
// lower row; 0x40 gives red, blue, red for the upper one.
TEST(DecodeDib, EveryDepthAndLayout) {
    // Narrow channels are stretched to 0..255. The 16-bit value 0x4210 holds 16 of 31 in each
    // channel, and 16 * 255 / 31 is 131.6, hence 132. With the ten- and two-bit masks, 0x3FF80002
    // holds red 1023 of 1023, green 512 of 1023 and blue 2 of 3, hence 255, 128 and 170.
    const std::vector<DecodeCase> cases = {
        {"1 bpp, bottom-up",
         InfoHeader(3, 2, 1) + Palette({0xFF0000, 0x0000FF}) + Bytes({0xA0, 0, 0, 0}) +
             Bytes({0x40, 0, 0, 0}),
         3,
         {kRed, kBlue, kRed, kBlue, kRed, kBlue}},
        {"4 bpp, short table: an index beyond it is black",
         InfoHeader(3, 1, 4, 0, 2) + Palette({0x00FF00, 0xFFFFFF}) + Bytes({0x01, 0x50, 0, 0}),
         3,
         {kGreen, kWhite, kBlack}},
        {"8 bpp, top-down",
         InfoHeader(2, -2, 8, 0, 3) + Palette({0x112233, 0x445566, 0x778899}) +
             Bytes({0, 1, 0, 0}) + Bytes({2, 0, 0, 0}),
         2,
         {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0x77, 0x88, 0x99}, {0x11, 0x22, 0x33}}},
        {"8 bpp, a table longer than 256 entries counts 256",
         InfoHeader(1, 1, 8, 0, 300) + Palette(std::vector<std::uint32_t>(255, 0)) +
             Palette({0x0000FF}) + Bytes({255, 0, 0, 0}),
         1,
         {kBlue}},
        {"16 bpp, five bits a channel",
         InfoHeader(3, 1, 16) + Bytes({0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0}),
         3,
         {kRed, kGreen, {132, 132, 132}}},
        {"16 bpp, bit fields 5-6-5",
         InfoHeader(2, 1, 16, 3) + Bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}) +
             Bytes({0xE0, 0x07, 0x1F, 0xF8}),
         2,
         {kGreen, kMagenta}},
        {"24 bpp",
         InfoHeader(2, 1, 24) + Bytes({1, 2, 3, 4, 5, 6, 0, 0}),
         2,
         {{3, 2, 1}, {6, 5, 4}}},
        {"24 bpp after an optimisation table",
         InfoHeader(1, 1, 24, 0, 2) + Palette({0xFFFFFF, 0xFFFFFF}) + Bytes({0x10, 0x20, 0x30, 0}),
         1,
         {{0x30, 0x20, 0x10}}},
        {"24 bpp, the last row without its padding",
         InfoHeader(1, 2, 24) + Bytes({1, 2, 3, 0, 4, 5, 6}),
         1,
         {{6, 5, 4}, {3, 2, 1}}},
        {"32 bpp, the fourth byte ignored",
         InfoHeader(1, 2, 32) + Bytes({1, 2, 3, 0xFF, 4, 5, 6, 0}),
         1,
         {{6, 5, 4}, {3, 2, 1}}},
        {"32 bpp, bit fields in a version 5 header",
         Version5Header(1, 1, 0xFF, 0xFF00, 0xFF0000) + Bytes({0x0A, 0x0B, 0x0C, 0xFF}),
         1,
         {{0x0A, 0x0B, 0x0C}}},
        {"32 bpp, ten- and two-bit fields scaled to eight bits",
         InfoHeader(1, 1, 32, 3) + Bytes({0, 0, 0xF0, 0x3F, 0, 0xFC, 0x0F, 0, 3, 0, 0, 0}) +
             Bytes({0x02, 0x00, 0xF8, 0x3F}),
         1,
         {{255, 128, 170}}},
        {"core header, 1 bpp with a three-byte table",
         CoreHeader(2, 1, 1) + Bytes({0, 0, 0xFF, 0xFF, 0, 0}) + Bytes({0x40, 0, 0, 0}),
         2,
         {kRed, kBlue}},
    };
    for (const DecodeCase& c : cases) {
        const auto image = DecodeDib(c.dib);
        // Stops the test on an empty result, since the lines below dereference it.
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, c.width) << c.what;
        EXPECT_EQ(image->height, c.pixels.size() / c.width) << c.what;
        EXPECT_EQ(image->pixels, c.pixels) << c.what;
    }
}

TEST(DecodeDib, FormsItDoesNotReadAndShortData) {
    // Two pixels of three bytes make a row of 6, padded to 8, so the five bytes in "a row short"
    // do not even cover the pixels. The smallest negative height is listed because its sign cannot
    // be flipped within 32 bits.
    const std::string header24 = InfoHeader(2, 1, 24);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"three bytes", "\x28\x00\x00"},
        {"run-length compressed", InfoHeader(2, 1, 8, 1) + Palette({0, 0}) + Bytes({2, 0, 0, 1})},
        {"2 bits per pixel", InfoHeader(2, 1, 2) + Palette({0, 0, 0, 0}) + Bytes({0, 0, 0, 0})},
        {"no width", InfoHeader(0, 1, 24) + Bytes({0, 0, 0, 0})},
        {"negative width", InfoHeader(-2, 1, 24) + Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {"no height", InfoHeader(2, 0, 24) + Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {"smallest negative height", InfoHeader(1, INT32_MIN, 24) + Bytes({0, 0, 0, 0})},
        {"header of 39 bytes", '\x27' + header24.substr(1) + Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {"header longer than the data", InfoHeader(1, 1, 24).substr(0, 30)},
        {"bit fields at 24 bpp",
         InfoHeader(1, 1, 24, 3) + std::string(12, '\xFF') + Bytes({0, 0, 0, 0})},
        {"bit fields without masks", InfoHeader(1, 1, 32, 3) + Bytes({0, 0})},
        {"a row short", header24 + Bytes({1, 2, 3, 4, 5})},
        {"colour table short", InfoHeader(1, 1, 8) + Palette(std::vector<std::uint32_t>(255, 0))},
        {"wider than the limit", InfoHeader(static_cast<std::int32_t>(kMaxDibSide) + 1, 1, 1)},
        {"more pixels than the limit", InfoHeader(4096, 4096, 1)},
    };
    for (const auto& [what, dib] : cases) {
        // Refusal is an empty optional, not an exception.
        EXPECT_EQ(DecodeDib(dib), std::nullopt) << what;
    }
}

}  // namespace
}  // namespace velotrap
