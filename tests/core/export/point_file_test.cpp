// The GPX, KML and OV2 files of a small database, byte for byte, in both comment modes.

#include "core/export/point_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/database/working_state.h"
#include "core/export/xml_text.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

const fs::path kFormats = fs::path(VELOTRAP_TEST_DATA) / "formats";

// The POI lines of the radar category of the fixture database, loaded in `mode`.
std::vector<std::string> FixtureLines(CommentMode mode) {
    WorkingState state(fs::temp_directory_path());
    LoadHooks hooks;
    hooks.commentMode = [mode] { return mode; };
    state.Load(kFormats / "cameras.txt", hooks);
    return state.CategoryLines(0).ToStrings();
}

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

PointFileInfo RadarInfo() {
    return MakePointFileInfo(Categories()[0], "", "radar.png");
}

struct GoldenCase {
    CommentMode mode;
    PoiFormat format;
};

class PointFileGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PointFileGoldenTest, MatchesTheExpectedFile) {
    const auto [mode, format] = GetParam();
    const auto lines = FixtureLines(mode);
    ASSERT_EQ(lines.size(), 11u);
    const PointFileBytes file = PointFile(format, RadarInfo(), Views(lines));
    const std::string modeName = mode == CommentMode::Russian ? "russian" : "translit";
    const fs::path expected =
        kFormats / modeName / ("radar" + std::string(FormatExtension(format)));
    const std::string golden = fs::exists(expected) ? testing::ReadFile(expected) : "";
    if (file.bytes != golden) {
        const fs::path actual =
            fs::temp_directory_path() / (modeName + "-" + expected.filename().string());
        testing::WriteFile(actual, file.bytes);
        ADD_FAILURE() << expected << " differs; what was written is in " << actual;
    }
    // Latitude 91.5, the longitudes "abc" and "1e1".
    EXPECT_EQ(file.leftOut, 3u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PointFileGoldenTest,
                         ::testing::Values(GoldenCase{CommentMode::Russian, PoiFormat::Gpx},
                                           GoldenCase{CommentMode::Russian, PoiFormat::Kml},
                                           GoldenCase{CommentMode::Russian, PoiFormat::Ov2},
                                           GoldenCase{CommentMode::Translit, PoiFormat::Gpx},
                                           GoldenCase{CommentMode::Translit, PoiFormat::Kml},
                                           GoldenCase{CommentMode::Translit, PoiFormat::Ov2}));

TEST(PointFileTest, Ov2RecordsAreLittleEndianWithTheirLength) {
    const std::vector<std::string_view> lines = {"-70.648276,-33.456945,Ab@90,\"[Ab]\"",
                                                 "1,2,\xc6@5,\"[x]\""};
    const PointFileBytes file = PointFile(PoiFormat::Ov2, RadarInfo(), lines);
    const std::string expected = std::string("\x02\x10\x00\x00\x00", 5) +
                                 std::string("\x04\x33\x94\xFF", 4) +  // -7064828
                                 std::string("\xE1\xF2\xCC\xFF", 4) +  // -3345695
                                 std::string("Ab\0", 3) + std::string("\x02\x10\x00\x00\x00", 5) +
                                 std::string("\xA0\x86\x01\x00", 4) +  // 100000
                                 std::string("\x40\x0D\x03\x00", 4) +  // 200000
                                 std::string("\xD0\x96\0", 3);         // "Ж" in UTF-8
    EXPECT_EQ(file.bytes, expected);
    EXPECT_EQ(file.leftOut, 0u);
}

TEST(PointFileTest, EveryLineLeftOutStillGivesAWholeDocument) {
    const std::vector<std::string_view> lines = {"x,1,a@5,\"[a]\"", "1,95,b@5,\"[b]\""};
    const PointFileBytes gpx = PointFile(PoiFormat::Gpx, RadarInfo(), lines);
    EXPECT_EQ(gpx.leftOut, 2u);
    EXPECT_EQ(gpx.bytes.find("<wpt"), std::string::npos);
    EXPECT_TRUE(gpx.bytes.ends_with("</gpx>\n"));
    const PointFileBytes ov2 = PointFile(PoiFormat::Ov2, RadarInfo(), lines);
    EXPECT_EQ(ov2.leftOut, 2u);
    EXPECT_EQ(ov2.bytes, "");
}

TEST(PointFileTest, KmlWithoutAnIconHasNoStyle) {
    const std::vector<std::string_view> lines = {"1,2,a@5,\"[a]\""};
    const auto withIcon = PointFile(PoiFormat::Kml, RadarInfo(), lines).bytes;
    const auto without =
        PointFile(PoiFormat::Kml, MakePointFileInfo(Categories()[0], "", ""), lines).bytes;
    EXPECT_NE(withIcon.find("<href>radar.png</href>"), std::string::npos);
    EXPECT_NE(withIcon.find("<styleUrl>#camera</styleUrl>"), std::string::npos);
    EXPECT_EQ(without.find("Style"), std::string::npos);
    EXPECT_EQ(without.find("style"), std::string::npos);
}

TEST(PointFileTest, SpeedZonesCarryTheSpeedInTheirNames) {
    const PointFileInfo info = MakePointFileInfo(Categories()[kSpeedZoneRow], "60", "");
    EXPECT_EQ(info.title, "skorostnoy_rezhim60");
    EXPECT_EQ(info.symbol, "Speed60");
    EXPECT_EQ(info.type, Categories()[kSpeedZoneRow].Caption());
}

// A large file reaches the sink in pieces that together are the file.
TEST(PointFileTest, PiecesOfALargeFileJoinUp) {
    std::vector<std::string> lines;
    for (int i = 0; i < 40000; ++i) {
        lines.push_back("37." + std::to_string(i) + ",55.5,Camera number " + std::to_string(i) +
                        "@60,\"[Camera number " + std::to_string(i) + " --- a long comment]\"");
    }
    const auto views = Views(lines);
    for (const PoiFormat format : {PoiFormat::Gpx, PoiFormat::Kml, PoiFormat::Ov2}) {
        std::vector<std::string> pieces;
        const std::size_t leftOut = WritePointFile(
            format, RadarInfo(), views.size(), [&views](std::size_t i) { return views[i]; },
            [&pieces](std::string_view bytes) { pieces.emplace_back(bytes); });
        EXPECT_EQ(leftOut, 0u);
        EXPECT_GT(pieces.size(), 1u) << FormatName(format);
        std::string joined;
        for (const auto& piece : pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, PointFile(format, RadarInfo(), views).bytes) << FormatName(format);
    }
}

TEST(PointFileTest, CsvIsNotAPointFormat) {
    EXPECT_THROW(PointFile(PoiFormat::Csv, RadarInfo(), {}), std::logic_error);
}

TEST(XmlTextTest, EscapesConvertsAndDropsForbiddenControls) {
    struct Case {
        std::string cp1251;
        std::string xml;
    };
    const Case cases[] = {
        {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'"},
        {"\xcc\xee\xf1\xea\xe2\xe0 \xb9 1", "Москва № 1"},
        {"a\x01"
         "b\x1f"
         "c\td\x7f",
         "abc\td\x7f"},
        {"&amp;", "&amp;amp;"},
    };
    for (const Case& c : cases) {
        std::string out = "<";
        AppendXmlText(out, c.cp1251);
        EXPECT_EQ(out, "<" + c.xml);
    }
}

TEST(FormatNameTest, NamesRoundTrip) {
    for (const PoiFormat format : kAllPoiFormats) {
        EXPECT_EQ(ParseFormatName(FormatName(format)), format);
        EXPECT_EQ(FormatExtension(format), "." + std::string(FormatName(format)));
    }
    EXPECT_FALSE(ParseFormatName("GPX"));
    EXPECT_FALSE(ParseFormatName(""));
    EXPECT_FALSE(ParseFormatName("xml"));
}

}  // namespace
}  // namespace velotrap
