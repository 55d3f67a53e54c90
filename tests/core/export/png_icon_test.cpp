/*
 * Encodes small pictures as PNG and copies bitmaps out of a resource library into PNG files, then
 * compares the result with a map of expected pixels. The pixels are read back by ImageMagick's
 * convert program, which must be installed, so the encoder is not judged by its own decoder. The
 * first test also checks the raw bytes at both ends of the file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/export/png_icon.h"
#include "core/export/png_writer.h"
#include "icon_sound_fixture.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// The pixels of a picture as ImageMagick decodes them: "x,y" to "#RRGGBBAA".
std::map<std::string, std::string> DecodedPixels(const fs::path& file) {
    const auto result = testing::RunProgram(
        {"/usr/bin/convert", file.string(), "-depth", "8", "txt:-"}, {.mergeErrors = true});
    EXPECT_EQ(result.status, 0) << result.out;
    std::map<std::string, std::string> pixels;
    std::size_t at = 0;
    // The search starts by finding a newline, which skips the heading line of the txt output.
    // After the last pixel line neither separator is found, and the loop ends.
    while ((at = result.out.find('\n', at)) != std::string::npos) {
        ++at;
        const auto colon = result.out.find(':', at);
        const auto hash = result.out.find('#', at);
        if (colon == std::string::npos || hash == std::string::npos) {
            break;
        }
        pixels[result.out.substr(at, colon - at)] = result.out.substr(hash, 9);
    }
    return pixels;
}

TEST(PngWriterTest, WritesRgbaWithTheBackgroundTransparent) {
    // The pixels run row by row, so the fourth one is "0,1". Magenta at both ends turns
    // transparent but keeps its colour, while {255, 0, 254}, one step away in blue, must stay
    // opaque.
    RgbImage image{
        3, 2, {{255, 0, 255}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 254}, {255, 0, 255}}};
    const std::string png = EncodePng(image, kIconBackground);
    // 33 bytes are the signature of 8 and the IHDR chunk of 25: length 4, type 4, data 13,
    // checksum 4.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: 13 bytes, 3 × 2, 8 bits a sample, colour type 6 (RGBA).
    EXPECT_EQ(png.substr(8, 8), std::string("\0\0\0\x0dIHDR", 8));
    // The length is given because a string built from the bare literal would stop at its first
    // zero byte.
    EXPECT_EQ(png.substr(16, 13), std::string("\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 13));
    EXPECT_TRUE(png.ends_with(std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)));

    testing::TempDir dir;
    testing::WriteFile(dir / "p.png", png);
    const std::map<std::string, std::string> expected = {
        {"0,0", "#FF00FF00"}, {"1,0", "#FF0000FF"}, {"2,0", "#0000FFFF"},
        {"0,1", "#00FF00FF"}, {"1,1", "#FF00FEFF"}, {"2,1", "#FF00FF00"}};
    EXPECT_EQ(DecodedPixels(dir / "p.png"), expected);
}

TEST(PngIconTest, CopiesABitmapOfTheLibraryAsPng) {
    testing::TempDir dir;
    const fs::path icons = test::Libraries().complete / "icons.dll";
    // The resource name and the file name are separate arguments, and the file name comes out in
    // lower case.
    SavePngIcon(icons, dir.path(), "SPEED110", "Skorostnoy_Rezhim110");
    // The fixture's 8-bit bitmap: magenta, cyan, silver, steel blue, white.
    const std::map<std::string, std::string> expected = {{"0,0", "#FF00FF00"},
                                                         {"1,0", "#00FFFFFF"},
                                                         {"2,0", "#C0C0C0FF"},
                                                         {"3,0", "#336699FF"},
                                                         {"4,0", "#FFFFFFFF"}};
    EXPECT_EQ(DecodedPixels(dir / "skorostnoy_rezhim110.png"), expected);
}

TEST(PngIconTest, WritesNothingWithoutALibraryOrABitmap) {
    testing::TempDir dir;
    const fs::path icons = test::Libraries().complete / "icons.dll";
    // None of the three calls may throw or leave an empty or partial file behind.
    SavePngIcon(icons, dir.path(), "DANGER", "opasnost'");  // not in the library
    SavePngIcon(icons, dir.path(), "BROKEN", "broken");     // run-length coded
    SavePngIcon(dir / "absent.dll", dir.path(), "RADAR", "radar");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace velotrap
