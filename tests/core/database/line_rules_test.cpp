#include "core/database/line_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>

namespace velotrap {
namespace {

struct Parts {
    std::string record;
    std::string comment;
    bool operator==(const Parts&) const = default;
};

std::optional<Parts> Split(std::string_view line) {
    std::string_view record;
    std::string_view comment;
    if (!SplitDatabaseLine(line, record, comment)) {
        return std::nullopt;
    }
    return Parts{std::string(record), std::string(comment)};
}

// The rules step by step, as loading states them: the separator put into a copy of the line,
// then the copy split at its first "//", the comment ending at a further one.
std::optional<Parts> SplitNormalisedCopy(const std::string& line) {
    std::string normalised = line;
    if (const auto pair = line.find("\\\\"); pair != std::string::npos) {
        normalised = line.substr(0, pair + 1) + "//" + line.substr(pair);
    } else if (const auto blank = line.find(' ');
               blank != std::string::npos && line.find("//") == std::string::npos) {
        normalised = line.substr(0, blank) + " // " + line.substr(blank + 1);
    }
    const auto separator = normalised.find("//");
    if (separator == std::string::npos || separator + 2 == normalised.size()) {
        return std::nullopt;
    }
    const std::string rest = normalised.substr(separator + 2);
    return Parts{normalised.substr(0, separator), rest.substr(0, rest.find("//"))};
}

TEST(SplitDatabaseLine, PutsTheSeparatorInPlaceAndSplits) {
    const std::pair<const char*, std::optional<Parts>> cases[] = {
        {"a b c", Parts{"a ", " b c"}},
        {" lead", Parts{" ", " lead"}},
        {"a//b c", Parts{"a", "b c"}},
        {"a//b//c", Parts{"a", "b"}},
        {"a\tb", std::nullopt},
        {"plain", std::nullopt},
        {"", std::nullopt},
        {"rec//", std::nullopt},
        {"rec// ", Parts{"rec", " "}},
        {"x\\\\y z", Parts{"x\\", "\\\\y z"}},
        {"x\\\\\\\\y", Parts{"x\\", "\\\\\\\\y"}},
        {"r//c\\\\d", Parts{"r", "c\\"}},
        {"r//c//e\\\\d", Parts{"r", "c"}},
        {"r\\\\c//d", Parts{"r\\", "\\\\c"}},
        {"a\\b c", Parts{"a\\b ", " c"}},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Split(line), expected) << line;
        EXPECT_EQ(SplitNormalisedCopy(line), expected) << line;
    }
}

// Lines made of the characters the rules look at agree with the rules applied to a copy.
TEST(SplitDatabaseLine, AgreesWithTheRulesOnACopy) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', ' ', '/', '\\', '\t', ','};
    for (int n = 0; n < 50000; ++n) {
        std::string line(random() % 10, ' ');
        for (char& c : line) {
            c = alphabet[random() % sizeof alphabet];
        }
        ASSERT_EQ(Split(line), SplitNormalisedCopy(line)) << line;
    }
}

}  // namespace
}  // namespace velotrap
