// A point written straight from a record's fields has the bytes of the point written from the
// POI line built from them, in every point format and both comment modes: the converter writes
// the former, the window's export the latter.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/database/camera_list.h"
#include "core/database/record_fields.h"
#include "core/export/export_formats.h"
#include "core/export/point_writer.h"
#include "core/text/strings.h"

namespace velotrap {
namespace {

// Bytes that each take a path of their own through a rendering: Cyrillic letters of both cases
// (one of four Latin letters, one an apostrophe), the letters outside the main block, the
// characters XML escapes, controls it drops or keeps, a byte that no character uses, commas and
// blanks that trimming meets, the separators of a name.
const std::string kAlphabet =
    "abcXYZ019 ,,  --@&<>\"'\t\x01\x1f\x7f.;"
    "\xc0\xc6\xd9\xdc\xdf\xe0\xe6\xf9\xfa\xfc\xff\xa8\xb8\x98\xb9\x88\xab\xa0";

const std::vector<std::string> kCoordinates = {
    "37.617600", "-33.456945", "55.7558",    "180",       "180.000",
    "-180",      "179.99999",  "90.0000001", "91",        "12.34567890123",
    "+1.5",      " 39.18",     "5.",         ".5",        "0",
    "abc",       "1e1",        "",           "12.3456:7",
};

const std::vector<std::string> kSpeeds = {"60", "0", "-5", "$3C", " 70", "060", "2147483647", "x"};

class Records {
public:
    explicit Records(unsigned seed) : random_(seed) {}

    std::string Comment() {
        std::string text;
        const std::size_t length = Pick(8) == 0 ? 60 + Pick(120) : Pick(30);
        for (std::size_t i = 0; i < length; ++i) {
            text += Pick(12) == 0 ? std::string("---")
                                  : std::string(1, kAlphabet[Pick(kAlphabet.size())]);
        }
        return std::string(Trim(text));
    }
    std::string Record() {
        return "1," + kCoordinates[Pick(kCoordinates.size())] + "," +
               kCoordinates[Pick(kCoordinates.size())] + ",1," + kSpeeds[Pick(kSpeeds.size())];
    }

private:
    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    std::mt19937 random_;
};

struct Case {
    std::string_view format;
    CommentMode mode;
};

class PointTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(PointTextTest, FieldsAndTheirLineGiveTheSamePoint) {
    const auto [format, mode] = GetParam();
    const auto writer =
        FormatNamed(format).makeWriter(MakePointFileInfo(Categories()[0], "", "radar.png"));
    const PointFormatWriter* points = writer->Points();
    ASSERT_NE(points, nullptr);
    Records records(format.size() * 7 + static_cast<unsigned>(mode));
    std::size_t written = 0;
    std::size_t leftOut = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string record = records.Record();
        const std::string comment = records.Comment();
        RecordFields fields;
        if (!ReadRecordFields(record, comment, fields)) {
            continue;
        }
        CameraList line;
        line.Append({fields.x, fields.y, fields.name, fields.speedText, fields.comment}, mode);
        std::string fromLine;
        const bool taken = writer->Append(fromLine, line[0]);

        const auto point = PointOfFields(fields, mode);
        ASSERT_EQ(point.has_value(), taken) << record << "//" << comment;
        if (!point) {
            ++leftOut;
            continue;
        }
        // Bytes past the room the writer asks for must stay as they were.
        const std::size_t room = points->MaxPointLength(*point);
        std::string buffer(room + 64, '\xAA');
        char* const end = points->WritePoint(buffer.data(), *point);
        ASSERT_LE(end, buffer.data() + room) << record << "//" << comment;
        EXPECT_EQ(buffer.substr(room), std::string(64, '\xAA')) << record << "//" << comment;
        EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data())),
                  fromLine)
            << record << "//" << comment;
        ++written;
    }
    // Both kinds of camera were met often.
    EXPECT_GT(written, 1000u);
    EXPECT_GT(leftOut, 500u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPointFormat, PointTextTest,
    ::testing::Values(Case{"gpx", CommentMode::Russian}, Case{"gpx", CommentMode::Translit},
                      Case{"kml", CommentMode::Russian}, Case{"kml", CommentMode::Translit},
                      Case{"ov2", CommentMode::Russian}, Case{"ov2", CommentMode::Translit}),
    [](const auto& info) {
        return std::string(info.param.format) +
               (info.param.mode == CommentMode::Russian ? "Russian" : "Translit");
    });

}  // namespace
}  // namespace velotrap
