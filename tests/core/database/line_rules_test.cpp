/*
 * Checks SplitDatabaseLine and CutDatabaseLine, which find the parts of a line directly, against
 * slower versions that apply the rules step by step on string copies. Tables state the expected
 * parts for known forms, and random lines then compare both ways of working. CutWithSplit builds
 * on SplitDatabaseLine, so the cutting tests rely on the splitting tests above them.
 */
#include "core/database/line_rules.h"

#include "core/text/strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velotrap {
namespace {

struct Parts {
    std::string record;
    std::string comment;
    bool operator==(const Parts&) const = default;
};

// Copies the views into strings, so results can be compared by value, and turns a refused line
// into nullopt.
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
    // The pair is looked for first and wins even over an existing "//"; a blank counts only
    // without one. "r//c\\d" becomes "r//c\//\\d", which splits into record "r" and comment "c\".
    if (const auto pair = line.find("\\\\"); pair != std::string::npos) {
        normalised = line.substr(0, pair + 1) + "//" + line.substr(pair);
    } else if (const auto blank = line.find(' ');
               blank != std::string::npos && line.find("//") == std::string::npos) {
        normalised = line.substr(0, blank) + " // " + line.substr(blank + 1);
    }
    const auto separator = normalised.find("//");
    // A separator with nothing behind it is refused like none at all, while a single blank behind
    // it is enough to pass.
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

// Lines made of the characters the rules look at agree with the rules applied to a copy; the
// longer ones put pairs across the sixteen-byte steps of the scan.
TEST(SplitDatabaseLine, AgreesWithTheRulesOnACopy) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', ' ', '/', '\\', '\t', ','};
    for (int n = 0; n < 50000; ++n) {
        // Even rounds make lines of up to 9 characters, odd ones up to 69.
        std::string line(random() % (n % 2 == 0 ? 10 : 70), ' ');
        for (char& c : line) {
            c = alphabet[random() % sizeof alphabet];
        }
        ASSERT_EQ(Split(line), SplitNormalisedCopy(line)) << line;
    }
}

// The record's first five fields as the record reader cuts a trimmed record at ",", and the
// comment up to its first "---".
struct Cut {
    Parts parts;
    std::vector<std::string> fields;
    std::string name;
    bool operator==(const Cut&) const = default;
};

// The reference for the one-pass cut. Trimming comes before cutting, so the first field and the
// name carry no outer blanks.
std::optional<Cut> CutWithSplit(std::string_view line) {
    std::string_view record;
    std::string_view comment;
    if (!SplitDatabaseLine(line, record, comment)) {
        return std::nullopt;
    }
    record = Trim(record);
    comment = Trim(comment);
    Cut cut{{std::string(record), std::string(comment)},
            {},
            std::string(comment.substr(0, comment.find("---")))};
    // Stops after five fields, so "1,2.5,3.5,4,60,0,0" gives up its two trailing zeros here,
    // though the record keeps them.
    for (const std::string_view field : SplitView(record, ",")) {
        if (cut.fields.size() == kCutFieldCount) {
            break;
        }
        cut.fields.emplace_back(field);
    }
    return cut;
}

std::optional<Cut> CutInOnePass(std::string_view line) {
    CutLine cut;
    if (!CutDatabaseLine(line, cut)) {
        return std::nullopt;
    }
    // The name is the first nameLength characters of the trimmed comment: 1 for "x---y---z", 0 for
    // "---x".
    Cut result{{std::string(cut.record), std::string(cut.comment)},
               {},
               std::string(cut.comment.substr(0, cut.nameLength))};
    // Only the first fieldCount entries belong to this line; a record such as "1,2,3" fills fewer
    // than five.
    for (std::size_t i = 0; i < cut.fieldCount; ++i) {
        result.fields.emplace_back(cut.fields[i]);
    }
    return result;
}

// A comma at the end of a record adds no field: "1,2,3,4," has four and ",,,,," has five empty
// ones. In "1,2 3,4,5,6" the blank is the separator, so the record stops after two fields.
TEST(CutDatabaseLine, TrimsAndCutsTheRecordsFields) {
    const std::pair<const char*, std::optional<Cut>> cases[] = {
        {" 1,2.5,3.5,4,60,0,0 // a, b ",
         Cut{{"1,2.5,3.5,4,60,0,0", "a, b"}, {"1", "2.5", "3.5", "4", "60"}, "a, b"}},
        {"1,2,3,4,60//x---y---z",
         Cut{{"1,2,3,4,60", "x---y---z"}, {"1", "2", "3", "4", "60"}, "x"}},
        {"1,2,3,4,//-- x --", Cut{{"1,2,3,4,", "-- x --"}, {"1", "2", "3", "4"}, "-- x --"}},
        {",,,,,//---x", Cut{{",,,,,", "---x"}, {"", "", "", "", ""}, ""}},
        {"1,2 3,4,5,6", Cut{{"1,2", "3,4,5,6"}, {"1", "2"}, "3,4,5,6"}},
        {"1,2,3,4,5\\\\c,d",
         Cut{{"1,2,3,4,5\\", "\\\\c,d"}, {"1", "2", "3", "4", "5\\"}, "\\\\c,d"}},
        {"1,2,3//4,5,6", Cut{{"1,2,3", "4,5,6"}, {"1", "2", "3"}, "4,5,6"}},
        {"1,2,3,4,5", std::nullopt},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(CutInOnePass(line), expected) << line;
        EXPECT_EQ(CutWithSplit(line), expected) << line;
    }
}

TEST(CutDatabaseLine, AgreesWithTheSplitTrimAndCut) {
    std::mt19937 random(11);
    // Commas and hyphens are listed twice, so records with several fields and comments with "---"
    // turn up often enough.
    const char alphabet[] = {'a', ' ', '/', '\\', '\t', ',', ',', '1', '-', '-'};
    for (int n = 0; n < 50000; ++n) {
        // Lines beyond 256 bytes have their "---" searched on the line itself.
        std::string line(random() % (n % 10 == 0 ? 400 : 80), ' ');
        for (char& c : line) {
            c = alphabet[random() % sizeof alphabet];
        }
        ASSERT_EQ(CutInOnePass(line), CutWithSplit(line)) << line;
    }
}

}  // namespace
}  // namespace velotrap
