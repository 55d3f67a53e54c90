#include "core/database/database_line_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/text/text_list_file.h"

namespace velotrap {
namespace {

// A line and its cut: where each piece stands in the text, so that a piece of the same bytes
// elsewhere does not pass for it.
struct Piece {
    std::size_t at;
    std::size_t size;
    bool operator==(const Piece&) const = default;
};

struct ScannedLine {
    Piece line;
    bool cut;
    Piece record;
    Piece comment;
    std::vector<Piece> fields;
    std::size_t nameLength;
    bool operator==(const ScannedLine&) const = default;
};

Piece PieceOf(std::string_view text, std::string_view piece) {
    return {static_cast<std::size_t>(piece.data() - text.data()), piece.size()};
}

ScannedLine Describe(std::string_view text, std::string_view line, bool cut,
                     const CutLine& pieces) {
    ScannedLine scanned{PieceOf(text, line), cut, {}, {}, {}, 0};
    if (cut) {
        scanned.record = PieceOf(text, pieces.record);
        scanned.comment = PieceOf(text, pieces.comment);
        for (std::size_t i = 0; i < pieces.fieldCount; ++i) {
            scanned.fields.push_back(PieceOf(text, pieces.fields[i]));
        }
        scanned.nameLength = pieces.nameLength;
    }
    return scanned;
}

std::vector<ScannedLine> Scan(std::string_view text) {
    std::vector<ScannedLine> lines;
    DatabaseLineScan scan(text);
    std::string_view line;
    while (scan.Next(line)) {
        CutLine cut;
        const bool hasComment = scan.Cut(cut);
        lines.push_back(Describe(text, line, hasComment, cut));
    }
    return lines;
}

// The line cursor and the cut of one line at a time.
std::vector<ScannedLine> CutOneByOne(std::string_view text) {
    std::vector<ScannedLine> lines;
    TextLineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line)) {
        CutLine cut;
        const bool hasComment = CutDatabaseLine(line, cut);
        lines.push_back(Describe(text, line, hasComment, cut));
    }
    return lines;
}

std::vector<std::string> Records(std::string_view text) {
    std::vector<std::string> records;
    DatabaseLineScan scan(text);
    std::string_view line;
    while (scan.Next(line)) {
        CutLine cut;
        records.push_back(scan.Cut(cut) ? std::string(cut.record) + "|" + std::string(cut.comment)
                                        : "rejected " + std::string(line));
    }
    return records;
}

TEST(DatabaseLineScan, CutsLinesAtTheirEndsAndStopsAtNul) {
    using Texts = std::vector<std::string>;
    const std::pair<std::string, Texts> cases[] = {
        {"", {}},
        {"1,2//a\r\n", {"1,2|a"}},
        {"1,2//a\r\n3 b\n\rc\r", {"1,2|a", "3|b", "rejected ", "rejected c"}},
        {"a//b\r\r\nc\\\\d", {"a|b", "rejected ", "c\\|\\\\d"}},
        {std::string("a//b\r\nc//d\0e//f\r\n", 17), {"a|b", "c|d"}},
        {std::string("\0a//b", 5), {}},
        {std::string("a//b\n\0", 6), {"a|b"}},
        {std::string("a//b\n\n\0", 7), {"a|b", "rejected "}},
    };
    for (const auto& [text, records] : cases) {
        EXPECT_EQ(Records(text), records) << text;
        EXPECT_EQ(Scan(text), CutOneByOne(text)) << text;
    }
}

// A scan marks 8192 bytes at a time from a line's start: line ends at and across that edge,
// and lines longer than it.
TEST(DatabaseLineScan, CutsLinesAcrossTheEdgeOfWhatItMarks) {
    const std::string line = "1,2,3,4,5//x---y";
    const auto padded = [&line](std::size_t size) {
        return line + std::string(size - line.size(), 'z');
    };
    const std::string texts[] = {
        padded(8191) + "\r\n" + line + "\r\n",
        padded(8190) + "\r\n" + line + "\r\n",
        padded(8191) + "\n\n" + line,
        padded(8191) + "\r" + line,
        line + "\r\n" + padded(8188) + "\r\n" + line + "\r\n",
        line + "\r\n" + padded(20000) + "\r\n" + line,
        padded(20000),
        line + "\n" + padded(8192) + "\n" + line,
    };
    for (const std::string& text : texts) {
        const auto scanned = Scan(text);
        EXPECT_EQ(scanned, CutOneByOne(text)) << text.size();
        EXPECT_EQ(scanned.back().nameLength, 1U) << text.size();
    }
}

// Texts of the bytes the rules look at, line ends among them, agree with the cursor and the cut
// of each line: short texts, texts of many windows, and lines longer than a window.
TEST(DatabaseLineScan, AgreesWithTheCursorAndTheCutOfEachLine) {
    std::mt19937 random(13);
    const char alphabet[] = {'a', ' ', '/', '\\', '\t', ',', ',', '1', '-', '-'};
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    for (int n = 0; n < 20000; ++n) {
        const std::size_t size = n % 400 == 0 ? random() % 40000 : random() % 300;
        const unsigned lineEndChance = n % 400 == 0 && n % 800 != 0 ? 12000 : 10 + random() % 150;
        std::string text;
        while (text.size() < size) {
            if (random() % lineEndChance == 0) {
                text += lineEnds[random() % 3];
            } else if (random() % 20000 == 0) {
                text += '\0';
            } else {
                text += alphabet[random() % sizeof alphabet];
            }
        }
        ASSERT_EQ(Scan(text), CutOneByOne(text)) << text;
    }
}

}  // namespace
}  // namespace velotrap
