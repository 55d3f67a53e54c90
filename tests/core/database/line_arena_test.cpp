/*
 * Checks that a LineArena behaves like a list of strings: lines come back in order and unchanged,
 * erasing by position closes the gaps, and appending still works afterwards. Small tables cover
 * the special positions, and a random run compares the arena with a real vector of strings through
 * several erasures in a row.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/database/line_arena.h"
#include "support/line_lists.h"

namespace velotrap {
namespace {

using Lines = std::vector<std::string>;

// Adds the lines one at a time, so the arena's index i is the index i of the list.
LineArena ArenaOf(const Lines& lines) {
    LineArena arena;
    for (const auto& line : lines) {
        arena.push_back(line);
    }
    return arena;
}

TEST(LineArenaTest, KeepsEveryLineInOrderByteForByte) {
    // 70000 bytes is more than a 16-bit length can hold (65535). The empty line stands last, where
    // it adds no bytes and only the line count shows it.
    const Lines lines = {
        "1,37.1,55.1,1,60,0,0",
        "\xD0\xE5\xE7\xE0\xED\xFC \x98\xFF\x80",  // code page 1251, and its unused byte 0x98
        "x",
        "\t2,37.2,55.2,102,20,0,0\t//",
        std::string(70000, 'w'),
        "",
    };
    const LineArena arena = ArenaOf(lines);
    ASSERT_EQ(arena.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(arena[i], lines[i]) << i;
    }
    EXPECT_EQ(testing::LinesOf(arena), lines);
}

// Positions are indexes into the list as it was before the call, given in ascending order without
// repeats.
struct EraseCase {
    const char* name;
    std::vector<std::size_t> positions;
    Lines left;
};

TEST(LineArenaTest, EraseTakesOutExactlyTheGivenLines) {
    const Lines lines = {"a", "\xC1\xC2", "ccc", "", "eeeee", "f"};
    const EraseCase cases[] = {
        {"nothing", {}, lines},
        {"the first", {0}, {"\xC1\xC2", "ccc", "", "eeeee", "f"}},
        {"the last", {5}, {"a", "\xC1\xC2", "ccc", "", "eeeee"}},
        {"one between", {2}, {"a", "\xC1\xC2", "", "eeeee", "f"}},
        {"neighbours", {1, 2, 3}, {"a", "eeeee", "f"}},
        {"scattered", {0, 2, 4}, {"\xC1\xC2", "", "f"}},
        {"the empty one", {3}, {"a", "\xC1\xC2", "ccc", "eeeee", "f"}},
        {"all", {0, 1, 2, 3, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        LineArena arena = ArenaOf(lines);
        // With {0, 2, 4} the indexes do not shift as lines go: "a", "ccc" and "eeeee" leave, and
        // the bytes C1 C2, "" and "f" stay.
        arena.Erase(c.positions);
        EXPECT_EQ(testing::LinesOf(arena), c.left) << c.name;
        // Lines added afterwards follow the ones left, whole.
        arena.push_back("new");
        EXPECT_EQ(arena[arena.size() - 1], "new") << c.name;
        EXPECT_EQ(arena.size(), c.left.size() + 1) << c.name;
        // With nothing left, size() - 1 would wrap around to a huge index.
        if (!c.left.empty()) {
            EXPECT_EQ(arena[c.left.size() - 1], c.left.back()) << c.name;
        }
    }
}

TEST(LineArenaTest, ManyLinesEraseAsAListOfStringsWould) {
    // A fixed seed makes a failure repeat with the same lines.
    std::mt19937 random(7);
    Lines lines;
    LineArena arena;
    for (int i = 0; i < 20000; ++i) {
        std::string line(static_cast<std::size_t>(random() % 40), '\0');
        for (char& c : line) {
            // Gives bytes 1 to 255, so high bytes and line ends occur inside lines but NUL does
            // not. Lengths run from 0 to 39, so empty lines occur too.
            c = static_cast<char>(1 + random() % 255);
        }
        lines.push_back(line);
        arena.push_back(line);
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::size_t> positions;
        Lines kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (random() % 3 == 0) {
                positions.push_back(i);
            } else {
                kept.push_back(lines[i]);
            }
        }
        arena.Erase(positions);
        // The next round starts from what is left, so damage done by one erasure would show in the
        // later ones.
        lines = kept;
        ASSERT_EQ(testing::LinesOf(arena), lines) << "round " << round;
    }
    arena.clear();
    EXPECT_TRUE(arena.empty());
    arena.push_back("again");
    EXPECT_EQ(testing::LinesOf(arena), Lines{"again"});
}

}  // namespace
}  // namespace velotrap
