// Another program reads every GPX, KML and OV2 file back: the same points, coordinates and
// names. xmllint accepts the XML files, and the GPX files against GPX 1.1's types.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "camera_fixture.h"
#include "core/database/working_state.h"
#include "core/export/point_file.h"
#include "core/text/cp1251.h"
#include "core/text/translit.h"
#include "icon_sound_fixture.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Coordinates are kept as text, so points compare exactly at five decimals with no tolerance to
// choose. Both sides must then be spelt alike: KeptCameras writes the digits out, and ReadBack
// passes what it reads through FiveDecimals.
struct ReadPoint {
    std::string latitude;   // five decimals
    std::string longitude;  // five decimals
    std::string name;       // UTF-8
    friend bool operator==(const ReadPoint&, const ReadPoint&) = default;
};

// GoogleTest prints points with this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ReadPoint& point) {
    return out << point.latitude << ' ' << point.longitude << ' ' << point.name;
}

// The cameras of the fixture database that have usable coordinates, Russian names.
const std::vector<ReadPoint>& KeptCameras() {
    // The order counts, as the whole list is compared with what is read back. The second name has
    // angle brackets, an ampersand and quotes, which have to survive both the escaping in XML and
    // the quoting in CSV.
    static const std::vector<ReadPoint> cameras = {
        {"55.75580", "37.61760", "Москва"},
        {"59.93860", "30.31410", "Мост <Дворцовый> & \"Ко\""},
        {"55.58315", "49.10553", "Казань"},
        {"-33.45695", "-70.64828", "Сантьяго"},
        {"56.32870", "44.00200", "Контроль скорости"},
        {"-90.00000", "180.00000", "Край света"},
        {"55.10000", "37.10000", "Зона @ выезд"},
        {"51.67000", "39.18000", "Пробелы"},
    };
    return cameras;
}

// Splits at commas outside quotes and drops the enclosing quotes: 1,"a ""b"", c",x gives the three
// fields 1, then a "b", c, then x. An empty row gives one empty field.
std::vector<std::string> SplitCsvRow(const std::string& row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // A doubled quote inside quotes stands for one quote character. This must be tested before
        // the single quote below, which would otherwise close and reopen the field and lose the
        // character.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The bytes behind a text that was decoded as Windows-1252, where each byte became one
// character (the five unassigned bytes the code point of the same number).
std::string Windows1252Bytes(const std::string& utf8) {
    static const std::map<std::uint32_t, unsigned char> kSpecial = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F}};
    std::string bytes;
    // Each turn decodes one UTF-8 character and gives back one byte. The Cyrillic М is D0 9C in
    // UTF-8; read as Windows-1252 it becomes U+00D0 and U+0153, and these turn back into D0 and,
    // through the table, 9C.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 82 AC that leaves 2, and the loop below makes it 0x82 and then
        // 0x20AC.
        std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        const auto special = kSpecial.find(code);
        // Codes outside the table must be below 256, where code and byte are the same number; the
        // cast would cut off anything larger.
        bytes += static_cast<char>(special != kSpecial.end() ? special->second : code);
        i += length;
    }
    return bytes;
}

std::string FiveDecimals(const std::string& degrees) {
    char text[32];
    // Evens out the number of digits, so that 55.7558 and 55.75580 both become 55.75580.
    std::snprintf(text, sizeof text, "%.5f", std::stod(degrees));
    return text;
}

// The waypoints GPSBabel reads from a file of its input format `type`.
std::vector<ReadPoint> ReadBack(const std::string& type, const fs::path& file) {
    const auto result = testing::RunProgram(
        {"/usr/bin/gpsbabel", "-i", type, "-f", file.string(), "-o", "unicsv", "-F", "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<ReadPoint> points;
    // Starts at the end of the header line, so the first row taken is the first point. Rows are
    // cut at each line feed before quotes are looked at, which means that names must not contain
    // one.
    std::size_t start = result.out.find('\n');
    // No,Latitude,Longitude,Name,...
    while (start != std::string::npos && start + 1 < result.out.size()) {
        const std::size_t end = result.out.find('\n', start + 1);
        std::string row = result.out.substr(start + 1, end - start - 1);
        if (row.ends_with('\r')) {
            row.pop_back();
        }
        const auto fields = SplitCsvRow(row);
        if (fields.size() < 4) {
            ADD_FAILURE() << result.out;
            break;
        }
        // GPSBabel decodes the names of OV2 files as Windows-1252, so it shows UTF-8 names as
        // one character per byte: the bytes it read must be those written.
        const std::string name = type == "tomtom" ? Windows1252Bytes(fields[3]) : fields[3];
        points.push_back({FiveDecimals(fields[1]), FiveDecimals(fields[2]), name});
        start = end;
    }
    return points;
}

// The format is both the name given to FormatNamed and the file's extension. GPSBabel has its own
// name for the type, which differs for ov2: tomtom.
struct InteropCase {
    CommentMode mode;
    std::string_view format;
    std::string babelType;
};

class InteropTest : public ::testing::TestWithParam<InteropCase> {};

TEST_P(InteropTest, GpsBabelReadsTheSamePoints) {
    const InteropCase& c = GetParam();
    WorkingState state(fs::temp_directory_path());
    LoadHooks hooks;
    // Capturing by reference is enough, as the parameter outlives the test body in which the hook
    // is used.
    hooks.commentMode = [&c] { return c.mode; };
    state.Load(fs::path(VELOTRAP_TEST_DATA) / "formats" / "cameras.txt", hooks);
    const PointFileBytes file =
        PointFile(FormatNamed(c.format), MakePointFileInfo(Categories()[0], "", "radar.png"),
                  test::Records(state.Cameras(0)));

    testing::TempDir dir;
    const fs::path path = dir / ("radar." + std::string(c.format));
    testing::WriteFile(path, file.bytes);
    // OV2 is a binary format, so the XML checks are for the other two.
    if (c.format != "ov2") {
        const auto lint = testing::RunProgram({"/usr/bin/xmllint", "--noout", path.string()},
                                              {.mergeErrors = true});
        EXPECT_EQ(lint.status, 0) << lint.out;
        // Standard error is merged into the output, so a warning fails the test even when xmllint
        // exits with 0.
        EXPECT_EQ(lint.out, "");
    }
    if (c.format == "gpx") {
        const fs::path schema = fs::path(VELOTRAP_TEST_DATA) / "schema" / "gpx-waypoints.xsd";
        const auto valid = testing::RunProgram(
            {"/usr/bin/xmllint", "--noout", "--schema", schema.string(), path.string()},
            {.mergeErrors = true});
        EXPECT_EQ(valid.status, 0) << valid.out;
    }
    // A copy, because the changes below must not reach the static list that the other cases share.
    std::vector<ReadPoint> expected = KeptCameras();
    if (c.format == "gpx") {
        // GPX's longitudes stop short of 180: its files give that meridian as -180.
        for (ReadPoint& point : expected) {
            if (point.longitude == "180.00000") {
                point.longitude = "-180.00000";
            }
        }
    }
    if (c.mode == CommentMode::Translit) {
        for (ReadPoint& point : expected) {
            // Translit works on Windows-1251, hence the conversion there and back. The expected
            // names come from the program's own Translit, so this checks that they survive the
            // file, not which Latin letters are chosen.
            point.name = Cp1251ToUtf8(Translit(Utf8ToCp1251(point.name)));
        }
    }
    EXPECT_EQ(ReadBack(c.babelType, path), expected);
}

// Both comment modes run through all three formats, since Russian names test the encoding and
// transliterated ones the plain path.
INSTANTIATE_TEST_SUITE_P(EveryFormat, InteropTest,
                         ::testing::Values(InteropCase{CommentMode::Russian, "gpx", "gpx"},
                                           InteropCase{CommentMode::Russian, "kml", "kml"},
                                           InteropCase{CommentMode::Russian, "ov2", "tomtom"},
                                           InteropCase{CommentMode::Translit, "gpx", "gpx"},
                                           InteropCase{CommentMode::Translit, "kml", "kml"},
                                           InteropCase{CommentMode::Translit, "ov2", "tomtom"}));

}  // namespace
}  // namespace velotrap
