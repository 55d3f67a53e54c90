#include "core/database/poi_line_store.h"
#include "support/line_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace velotrap {
namespace {

// Appends `line` as a POI line's writer does: it may write three bytes past the line's end.
void Append(PoiLineStore& store, const std::string& line) {
    const std::string_view stored = store.AppendWritten(line.size(), [&line](char* out) {
        std::memcpy(out, line.data(), line.size());
        std::memcpy(out + line.size(), "\xEE\xEE\xEE", 3);
        return out + line.size();
    });
    EXPECT_EQ(stored, line);
}

TEST(PoiLineStoreTest, GivesBackEveryLineAcrossItsBlocks) {
    // Short lines fill the small first blocks, a line longer than a block gets one of its own,
    // and empty lines lie between them.
    std::mt19937 random(3);
    std::vector<std::string> lines;
    PoiLineStore store;
    for (int i = 0; i < 60000; ++i) {
        std::string line;
        if (i == 5 || i == 30000) {
            line.assign(100000, 'L');
        } else if (i % 97 != 0) {
            line.resize(static_cast<std::size_t>(random() % 90));
            for (char& c : line) {
                c = static_cast<char>(1 + random() % 255);
            }
        }
        lines.push_back(line);
        Append(store, line);
    }
    ASSERT_EQ(store.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(store[i], lines[i]) << i;
    }
    EXPECT_EQ(testing::LinesOf(store), lines);
}

TEST(PoiLineStoreTest, StartsEmpty) {
    PoiLineStore store;
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(testing::LinesOf(store).empty());
    Append(store, "");
    EXPECT_FALSE(store.empty());
    EXPECT_EQ(store[0], "");
}

}  // namespace
}  // namespace velotrap
