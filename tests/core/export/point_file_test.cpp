// The GPX, KML and OV2 files of a small database, byte for byte, in both comment modes.

#include "core/export/point_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "camera_fixture.h"
#include "core/database/working_state.h"
#include "core/export/xml_text.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Holds the input database and, in one folder for each comment mode, the expected files.
const fs::path kFormats = fs::path(VELOTRAP_TEST_DATA) / "formats";

// The working state of the fixture database, loaded in `mode`.
std::unique_ptr<WorkingState> FixtureState(CommentMode mode) {
    auto state = std::make_unique<WorkingState>(fs::temp_directory_path());
    LoadHooks hooks;
    hooks.commentMode = [mode] { return mode; };
    state->Load(kFormats / "cameras.txt", hooks);
    return state;
}

// Describes the first category, with no speed and with an icon. The golden test pairs it with the
// cameras of row 0, so the two indexes must stay in step.
PointFileInfo RadarInfo() {
    return MakePointFileInfo(Categories()[0], "", "radar.png");
}

struct GoldenCase {
    CommentMode mode;
    std::string_view format;
};

class PointFileGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Loads the fixture in one comment mode, writes its first category in one format and compares the
// bytes with the stored file for that pair.
TEST_P(PointFileGoldenTest, MatchesTheExpectedFile) {
    const auto [mode, format] = GetParam();
    const auto state = FixtureState(mode);
    const auto cameras = test::Records(state->Cameras(0));
    // Eleven cameras go in and three are left out below, so eight points reach the file.
    ASSERT_EQ(cameras.size(), 11u);
    const PointFileBytes file = PointFile(FormatNamed(format), RadarInfo(), cameras);
    const std::string modeName = mode == CommentMode::Russian ? "russian" : "translit";
    const fs::path expected = kFormats / modeName / ("radar." + std::string(format));
    // A missing expected file counts as empty, so the comparison fails and the written bytes are
    // saved for a look instead of the read ending the test.
    const std::string golden = fs::exists(expected) ? testing::ReadFile(expected) : "";
    if (file.bytes != golden) {
        // The mode is part of the name, so the two modes do not overwrite each other's output in
        // the shared temporary folder.
        const fs::path actual =
            fs::temp_directory_path() / (modeName + "-" + expected.filename().string());
        testing::WriteFile(actual, file.bytes);
        ADD_FAILURE() << expected << " differs; what was written is in " << actual;
    }
    // Latitude 91.5, the longitudes "abc" and "1e1".
    EXPECT_EQ(file.leftOut, 3u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PointFileGoldenTest,
                         ::testing::Values(GoldenCase{CommentMode::Russian, "gpx"},
                                           GoldenCase{CommentMode::Russian, "kml"},
                                           GoldenCase{CommentMode::Russian, "ov2"},
                                           GoldenCase{CommentMode::Translit, "gpx"},
                                           GoldenCase{CommentMode::Translit, "kml"},
                                           GoldenCase{CommentMode::Translit, "ov2"}));

// A record is a type byte 2, its whole length in four bytes, longitude and latitude in four bytes
// each, and the name with a closing zero. For "Ab" that is 1 + 4 + 4 + 4 + 2 + 1 = 16, or hex 10.
TEST(PointFileTest, Ov2RecordsAreLittleEndianWithTheirLength) {
    // The second name is one byte in CP1251 but two in UTF-8, so its record is also 16 bytes long:
    // the length counts the converted name.
    const CameraList cameras = test::MakeCameras(
        {{"-70.648276", "-33.456945", "Ab", "90", "Ab"}, {"1", "2", "\xc6", "5", "x"}});
    const PointFileBytes file = PointFile(FormatNamed("ov2"), RadarInfo(), test::Records(cameras));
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

TEST(PointFileTest, Ov2NamesDropControlsAndStopAt255BytesOnACharacter) {
    // After a leading "z" the limit leaves room for 127 of these letters, 1 + 127 * 2 = 255 bytes,
    // and the next one no longer fits.
    const std::string longRussian(300, '\xc6');  // "Ж", two bytes each in UTF-8
    // The literal is split after the escape because "b" is a hex digit and would be read as part
    // of it.
    const CameraList cameras = test::MakeCameras({{"1", "2",
                                                   "a\x7f"
                                                   "b",
                                                   "5", "x"},
                                                  {"1", "2", std::string(300, 'z'), "5", "x"},
                                                  {"1", "2", "z" + longRussian, "5", "x"}});
    const PointFileBytes file = PointFile(FormatNamed("ov2"), RadarInfo(), test::Records(cameras));
    std::vector<std::string> names;
    for (std::size_t at = 0; at < file.bytes.size();) {
        // The two low bytes of the length are enough here, as the longest record is 14 + 255 = 269
        // bytes. The casts keep a byte of 80 hex or more from turning negative where char is
        // signed.
        const auto length = static_cast<unsigned char>(file.bytes[at + 1]) |
                            static_cast<unsigned char>(file.bytes[at + 2]) << 8;
        // The name starts after 13 bytes of type, length and position; the closing zero is the
        // fourteenth byte that is not part of it. A record of 269 bytes thus gives a name of 255.
        names.push_back(file.bytes.substr(at + 13, length - 14));
        at += length;
    }
    std::string russianCut = "z";
    for (int i = 0; i < 127; ++i) {
        russianCut += "\xD0\x96";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ab", std::string(255, 'z'), russianCut}));
}

TEST(PointFileTest, GpxWritesTheMeridian180AsMinus180) {
    // GPX allows longitudes from -180 up to but not including 180. The meridian is recognised by
    // value, so "180.000" changes as well, while "179.99999" stays as written.
    const CameraList cameras = test::MakeCameras({{"180", "1", "a", "5", "a"},
                                                  {"180.000", "1", "b", "5", "b"},
                                                  {"-180", "1", "c", "5", "c"},
                                                  {"179.99999", "1", "d", "5", "d"}});
    const std::string gpx =
        PointFile(FormatNamed("gpx"), RadarInfo(), test::Records(cameras)).bytes;
    std::vector<std::string> longitudes;
    for (auto at = gpx.find(" lon=\""); at != std::string::npos; at = gpx.find(" lon=\"", at + 1)) {
        // Six is the length of the searched text, from the blank to the opening quote. The blank
        // keeps the search from matching the end of a longer attribute name.
        const auto start = at + 6;
        longitudes.push_back(gpx.substr(start, gpx.find('"', start) - start));
    }
    EXPECT_EQ(longitudes, (std::vector<std::string>{"-180", "-180", "-180", "179.99999"}));
}

TEST(PointFileTest, EveryLineLeftOutStillGivesAWholeDocument) {
    // The first line has an unreadable longitude, the second a latitude beyond 90.
    const CameraList cameras =
        test::MakeCameras({{"x", "1", "a", "5", "a"}, {"1", "95", "b", "5", "b"}});
    const auto lines = test::Records(cameras);
    const PointFileBytes gpx = PointFile(FormatNamed("gpx"), RadarInfo(), lines);
    EXPECT_EQ(gpx.leftOut, 2u);
    EXPECT_EQ(gpx.bytes.find("<wpt"), std::string::npos);
    EXPECT_TRUE(gpx.bytes.ends_with("</gpx>\n"));
    const PointFileBytes ov2 = PointFile(FormatNamed("ov2"), RadarInfo(), lines);
    EXPECT_EQ(ov2.leftOut, 2u);
    // OV2 is a bare run of records without a header or an end mark, so no points means no bytes.
    EXPECT_EQ(ov2.bytes, "");
}

TEST(PointFileTest, KmlWithoutAnIconHasNoStyle) {
    const CameraList cameras = test::MakeCameras({{"1", "2", "a", "5", "a"}});
    const auto lines = test::Records(cameras);
    const auto withIcon = PointFile(FormatNamed("kml"), RadarInfo(), lines).bytes;
    // An empty icon name must remove both the style and the points' references to it, or the
    // references would lead nowhere. The searches below use both spellings because "Style" and
    // "styleUrl" differ in case.
    const auto without =
        PointFile(FormatNamed("kml"), MakePointFileInfo(Categories()[0], "", ""), lines).bytes;
    EXPECT_NE(withIcon.find("<href>radar.png</href>"), std::string::npos);
    EXPECT_NE(withIcon.find("<styleUrl>#camera</styleUrl>"), std::string::npos);
    EXPECT_EQ(without.find("Style"), std::string::npos);
    EXPECT_EQ(without.find("style"), std::string::npos);
}

TEST(PointFileTest, SpeedZonesCarryTheSpeedInTheirNames) {
    // The speed goes into the title and the symbol, while the type stays the plain caption of the
    // category.
    const PointFileInfo info = MakePointFileInfo(Categories()[kSpeedZoneRow], "60", "");
    EXPECT_EQ(info.title, "skorostnoy_rezhim60");
    EXPECT_EQ(info.symbol, "Speed60");
    EXPECT_EQ(info.type, Categories()[kSpeedZoneRow].Caption());
}

// A large file reaches the sink in pieces that together are the file.
TEST(PointFileTest, PiecesOfALargeFileJoinUp) {
    CameraList cameras;
    // The longitudes run from "37.0" to "37.39999", all within range, so none of the 40000 lines
    // may be left out. The strings end with each pass while the list is read after the loop, so
    // Append has to keep the bytes itself.
    for (int i = 0; i < 40000; ++i) {
        const std::string x = "37." + std::to_string(i);
        const std::string name = "Camera number " + std::to_string(i);
        const std::string comment = name + " --- a long comment";
        const std::string_view xView = x;
        const std::string_view y = "55.5";
        const std::string_view nameView = name;
        const std::string_view speed = "60";
        const std::string_view commentView = comment;
        cameras.Append({xView, y, nameView, speed, commentView}, CommentMode::Russian);
    }
    const auto views = test::Records(cameras);
    for (const ExportFormat& format : ExportFormats()) {
        std::vector<std::string> pieces;
        // The writer asks for the lines by index and hands its output to the sink. The sink copies
        // each piece at once, so nothing depends on the view after the call returns.
        const std::size_t leftOut = WritePointFile(
            format, RadarInfo(), views.size(), [&views](std::size_t i) { return views[i]; },
            [&pieces](std::string_view bytes) { pieces.emplace_back(bytes); });
        EXPECT_EQ(leftOut, 0u);
        // A single piece would mean the whole file had been gathered in memory first.
        EXPECT_GT(pieces.size(), 1u) << format.name;
        std::string joined;
        for (const auto& piece : pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, PointFile(format, RadarInfo(), views).bytes) << format.name;
    }
}

TEST(PointFileTest, CsvFilesHoldTheLinesAsBuilt) {
    // CSV applies no coordinate check, so "x" and latitude 95 stay and nothing is left out. The
    // speed text is kept as written, "060" included, and the comma in the name becomes a blank so
    // that it cannot split the field.
    const CameraList cameras =
        test::MakeCameras({{"x", "1", "a,b", "5", "a@b"}, {"1", "95", "", "060", ""}});
    const PointFileBytes csv = PointFile(FormatNamed("csv"), RadarInfo(), test::Records(cameras));
    EXPECT_EQ(csv.bytes, "x,1,a b@5,\"[a@b]\"\r\n1,95,@060,\"[]\"\r\n");
    EXPECT_EQ(csv.leftOut, 0u);
}

TEST(XmlTextTest, EscapesConvertsAndDropsForbiddenControls) {
    struct Case {
        std::string cp1251;
        std::string xml;
    };
    // Input is CP1251 and output UTF-8. The controls 01 and 1F vanish, while tab and 7F stay. The
    // input counts as plain text, so an "&amp;" already in it is escaped again.
    const Case cases[] = {
        {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'"},
        {"\xcc\xee\xf1\xea\xe2\xe0 \xb9 1", "Москва № 1"},
        {"a\x01"
         "b\x1f"
         "c\td\x7f",
         "abc\td\x7f"},
        {"&amp;", "&amp;amp;"},
        // Texts longer than sixteen bytes: plain runs, and what must change in and after them.
        {"Ulitsa Lenina 15 i Ulitsa Mira 3", "Ulitsa Lenina 15 i Ulitsa Mira 3"},
        {"0123456789abcdef<0123456789abcde>", "0123456789abcdef&lt;0123456789abcde&gt;"},
        {"0123456789abcde\x01\xcc\xee\xf1\xea\xe2\xe0 & 0123456789\"",
         "0123456789abcdeМосква &amp; 0123456789&quot;"},
        {"tab\tin a plain run of text", "tab\tin a plain run of text"},
    };
    for (const Case& c : cases) {
        // The text starts with "<" to show that the function appends and leaves what was there
        // unescaped.
        std::string out = "<";
        AppendXmlText(out, c.cp1251);
        EXPECT_EQ(out, "<" + c.xml);
    }
}

TEST(FormatTableTest, NamesFindTheirRows) {
    for (const ExportFormat& format : ExportFormats()) {
        // Comparing addresses shows that the lookup returns the row of the table itself, not an
        // equal copy.
        EXPECT_EQ(FindFormat(format.name), &format);
        EXPECT_EQ(format.extension, "." + std::string(format.name));
        EXPECT_EQ(format.folder, format.name);
    }
    EXPECT_EQ(&DefaultFormat(), FindFormat("csv"));
    // Names match only in their exact case. An unknown name gives null here, whereas FormatNamed
    // throws.
    EXPECT_FALSE(FindFormat("GPX"));
    EXPECT_FALSE(FindFormat(""));
    EXPECT_FALSE(FindFormat("xml"));
    EXPECT_THROW(FormatNamed("xml"), std::invalid_argument);
}

}  // namespace
}  // namespace velotrap
