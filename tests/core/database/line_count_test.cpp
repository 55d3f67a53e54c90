/*
 * Holds CountLines to the number of lines that TextLineCursor really delivers. The table fixes the
 * count for each kind of line end and for NUL, and the random and shifted texts then look for
 * places where the fast count and the reader part ways.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/database/line_count.h"
#include "core/text/text_list_file.h"

namespace velotrap {
namespace {

std::size_t CursorLines(std::string_view text) {
    TextLineCursor cursor(text);
    std::size_t lines = 0;
    for (std::string_view line; cursor.Next(line);) {
        ++lines;
    }
    return lines;
}

struct CountCase {
    const char* name;
    std::string text;
    std::size_t lines;
};

// CR LF is one end, but LF CR is two. In "a\r\r\nb" the first CR ends "a" and the CR LF ends an
// empty line, so with "b" there are 3. An end at the close of the text starts no further line. In
// the last case the LF lies behind the NUL and is not counted.
TEST(LineCountTest, CountsTheLinesOfEveryKindOfLineEnd) {
    const CountCase cases[] = {
        {"empty", "", 0},
        {"one line without an end", "a", 1},
        {"LF", "a\nb\n", 2},
        {"CR LF", "a\r\nb\r\n", 2},
        {"CR alone", "a\rb\r", 2},
        {"CR alone, last line without an end", "a\rb", 2},
        {"LF then CR: two ends", "\n\r", 2},
        {"CR CR LF", "a\r\r\nb", 3},
        {"a line end alone", "\r\n", 1},
        {"a NUL ends the text", std::string("a\nb\0c\nd\n", 8), 2},
        {"a NUL first", std::string("\0a\n", 3), 0},
        {"a NUL after a CR", std::string("a\r\0\n", 4), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountLines(c.text), c.lines) << c.name;
        EXPECT_EQ(CursorLines(c.text), c.lines) << c.name << " (as read)";
    }
}

TEST(LineCountTest, AgreesWithTheReaderOnRandomTexts) {
    // Line ends land on every place of the counting blocks, a CR LF across two blocks too.
    std::mt19937 random(2026);
    // CR and LF are listed twice, so four of seven characters end a line and pairs are frequent.
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' '};
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(random() % 700), 'x');
        for (char& c : text) {
            c = alphabet[random() % sizeof alphabet];
        }
        if (round % 50 == 0 && !text.empty()) {
            text[random() % text.size()] = '\0';
        }
        ASSERT_EQ(CountLines(text), CursorLines(text)) << "round " << round;
    }
    // Moves the CR over offsets 120 to 259, so the pair straddles 128, 192 and 256 in turn. A pair
    // counted twice would give 3; a lone CR must still count, so the answer is 2 both times.
    for (std::size_t at = 120; at < 260; ++at) {
        std::string text(400, 'x');
        text[at] = '\r';
        text[at + 1] = '\n';
        ASSERT_EQ(CountLines(text), 2u) << "CR LF at " << at;
        text[at + 1] = 'y';
        ASSERT_EQ(CountLines(text), 2u) << "CR alone at " << at;
    }
}

}  // namespace
}  // namespace velotrap
