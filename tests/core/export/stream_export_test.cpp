// The converter writes the files the window's export writes from a loaded working state, byte
// for byte, in every format and both comment modes.

#include "core/export/stream_export.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/export/export.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kTypes = {"1", "2", "3", "4", "5", "5", "5", "101", "106", "7"};
const std::vector<std::string> kSpeeds = {"60", "90", "110", "5", "0", "30", "060", " 60", "$3C"};
const std::vector<std::string> kCoordinates = {"37.617600", "-33.456945", "180", "-180.0",
                                               "91",        "abc",        "5.",  "12.34567890123"};
// Names with an "@" file a zone by the text after it; commas, blanks, "---" and the characters
// XML escapes take paths of their own.
const std::vector<std::string> kComments = {
    "\xcc\xee\xf1\xea\xe2\xe0---\xf3\xeb. \xd9\xee\xf0\xf1\xe0, 5",
    "\xc7\xee\xed\xe0@60 \xe2\xfb\xe5\xe7\xe4",
    "Zone @ exit",
    "a@90@b",
    "---\xd1\xee\xf7\xe8",
    ", \xd2\xf3\xeb\xe0 --- \"<&>\"",
    "",
    "\xb9 5\x01\t'\x98",
};

// A database of every kind of camera, with lines that are rejected.
std::string Database(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](const std::vector<std::string>& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    std::string text = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n";
    for (int i = 0; i < 2000; ++i) {
        text += std::to_string(i) + "," + pick(kCoordinates) + "," + pick(kCoordinates) + "," +
                pick(kTypes) + "," + pick(kSpeeds) + ",0,0";
        if (i % 17 != 0) {
            text += "//" + pick(kComments);
        }
        text += "\r\n";
    }
    return text;
}

struct Case {
    std::string_view format;
    CommentMode mode;
};

class StreamExportTest : public ::testing::TestWithParam<Case> {};

TEST_P(StreamExportTest, WritesTheFilesOfTheWorkingStatesExport) {
    const auto [format, mode] = GetParam();
    testing::TempDir dir;
    testing::WriteFile(dir / "db.txt",
                       Database(static_cast<unsigned>(format[0]) + static_cast<unsigned>(mode)));
    ExportChoice choice;
    choice.ticked.fill(true);
    choice.format = &FormatNamed(format);
    const ResourceLibraries libraries = LibrariesIn(dir.path());

    WorkingState state(dir.path());
    LoadHooks hooks;
    hooks.commentMode = [mode] { return mode; };
    state.Load(dir / "db.txt", hooks);
    const ExportResult stored = ExportInto(state, dir / "stored", choice, libraries);

    StreamConversion conversion(&choice, dir / "streamed");
    conversion.Load(dir / "db.txt", TextEncoding::Auto, mode);
    const ExportResult streamed = conversion.ExportInto(libraries);

    const auto names = testing::FilesIn(dir / "stored");
    EXPECT_EQ(testing::FilesIn(dir / "streamed"), names);
    // Every category, several speeds and the coordinates left out were written.
    EXPECT_GE(names.size(), 10u);
    EXPECT_EQ(streamed.leftOut, stored.leftOut);
    EXPECT_EQ(stored.leftOut > 0, format != "csv");
    for (const std::string& name : names) {
        EXPECT_EQ(testing::ReadFile(dir / "streamed" / name),
                  testing::ReadFile(dir / "stored" / name))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, StreamExportTest,
    ::testing::Values(Case{"csv", CommentMode::Russian}, Case{"csv", CommentMode::Translit},
                      Case{"gpx", CommentMode::Russian}, Case{"gpx", CommentMode::Translit},
                      Case{"kml", CommentMode::Russian}, Case{"kml", CommentMode::Translit},
                      Case{"ov2", CommentMode::Russian}, Case{"ov2", CommentMode::Translit}),
    [](const auto& info) {
        return std::string(info.param.format) +
               (info.param.mode == CommentMode::Russian ? "Russian" : "Translit");
    });

}  // namespace
}  // namespace velotrap
