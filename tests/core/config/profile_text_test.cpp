/*
 * Checks the search and the edit of INI text held in memory, without files. FindProfileValue is
 * run over a table of profiles and wanted settings, and SetProfileValue over a table of whole
 * texts before and after the change. A last test combines the two: it writes each of several
 * settings into differently shaped profiles, reads the value back and confirms that the other
 * settings still give the same answer.
 */
#include "core/config/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/error.h"

namespace velotrap {
namespace {

using namespace std::string_literals;

struct ReadCase {
    const char* name;
    // A std::string rather than a C string, because one row has a NUL inside its text.
    std::string profile;
    const char* section;
    const char* key;
    // Nothing means that the setting was not found; an empty string means that it is there without
    // a value. A caller needs the difference to decide on a fallback.
    std::optional<std::string> expected;
};

// Prints the row's name on failure. GoogleTest looks it up through the argument's namespace, so it
// must stay beside the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(FindProfileValue(c.profile, c.section, c.key), c.expected);
}

// Longer than the 2047 characters a value may have when read, so the result must be cut.
const std::string kLongValue(3000, 'x');

// Names match without regard to case or surrounding blanks, and the first match wins at both
// levels: when the first [internet] lacks the key, a second [internet] is not searched. The value
// starts after the first '=', so "proxy=a=b" gives "a=b", and quotes stay part of it. A header
// without its closing bracket neither opens a section nor ends the current one. A NUL ends the
// value, so "ab\0cd" reads as "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[common]\r\nuseproxy=1\r\n", "common", "useproxy", "1"},
        ReadCase{"EmptyProfile", "", "common", "useproxy", std::nullopt},
        ReadCase{"MissingSection", "[internet]\r\nuseproxy=1\r\n", "common", "useproxy",
                 std::nullopt},
        ReadCase{"MissingKey", "[common]\r\ncheckupdate=1\r\n", "common", "useproxy", std::nullopt},
        ReadCase{"EmptyValue", "[common]\r\nuseproxy=\r\n", "common", "useproxy", ""},
        ReadCase{"NamesIgnoreCase", "[CoMMoN]\nUSEPROXY=2\n", "common", "useproxy", "2"},
        ReadCase{"BlanksAroundEverything", "  [ common ]  \n \t useproxy \t=  a b \t \n", "common",
                 "useproxy", "a b"},
        ReadCase{"ValueKeepsLaterEquals", "[internet]\nproxy=a=b\n", "internet", "proxy", "a=b"},
        ReadCase{"QuotesAreKept", "[internet]\nproxy=\"a\"\n", "internet", "proxy", "\"a\""},
        ReadCase{"KeyOfAnotherSection", "[common]\nproxy=a\n[internet]\nport=1\n", "internet",
                 "proxy", std::nullopt},
        ReadCase{"KeyNamedLikeItsSection", "[proxy]\nproxy=h\n", "proxy", "proxy", "h"},
        ReadCase{"KeyBeforeAnySection", "proxy=a\n[internet]\n", "internet", "proxy", std::nullopt},
        ReadCase{"FirstSectionOfANameCounts", "[internet]\nport=1\n[internet]\nproxy=a\n",
                 "internet", "proxy", std::nullopt},
        ReadCase{"FirstKeyOfANameCounts", "[internet]\nproxy=a\nPROXY=b\n", "internet", "proxy",
                 "a"},
        ReadCase{"CommentIsNoSetting", "[internet]\n;proxy=a\n  ; proxy=b\n", "internet", "proxy",
                 std::nullopt},
        ReadCase{"LineWithoutEqualsIsNoSetting", "[internet]\nproxy\n", "internet", "proxy",
                 std::nullopt},
        ReadCase{"UnclosedHeaderIsNoSection", "[internet\nproxy=a\n", "internet", "proxy",
                 std::nullopt},
        ReadCase{"UnclosedHeaderDoesNotEndTheSection", "[internet]\n[common\nproxy=a\n", "internet",
                 "proxy", "a"},
        ReadCase{"CarriageReturnAloneEndsALine", "[internet]\rproxy=a\rport=1", "internet", "port",
                 "1"},
        ReadCase{"LastLineWithoutLineEnd", "[internet]\nproxy=a", "internet", "proxy", "a"},
        ReadCase{"Cp1251BytesAsTheyAre", "[internet]\nusername=\xcf\xe5\xf2\xff\n", "internet",
                 "username", "\xcf\xe5\xf2\xff"},
        ReadCase{"CutAtNul", "[internet]\nproxy=ab\0cd\n"s, "internet", "proxy", "ab"},
        ReadCase{"CutAfter2047Characters", "[internet]\nproxy=" + kLongValue + "\n", "internet",
                 "proxy", std::string(2047, 'x')}),
    [](const auto& info) { return info.param.name; });

// Holds the complete text on both sides, so a change to bytes outside the setting fails the
// comparison too.
struct WriteCase {
    // Used as part of the test's name, so letters, digits and underscores only, and no duplicates.
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheSetting) {
    const WriteCase& c = GetParam();
    // The edit returns a new text and leaves its input as it was; the row's `before` can be used
    // directly.
    EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), c.after);
}

// An existing value is replaced without its blanks: emptying "proxy= h " leaves the two blanks
// behind. A new key goes after the last setting of its section, ahead of comments and empty lines
// that follow, or right after the header if there is no setting. New lines end like the first line
// of the text, and with CRLF when no line end exists to copy. A last line without an end gets one
// first, so "[common]\nuseproxy=1" does not run into the new header.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"EmptyFileGetsTheSection", "", "common", "useproxy", "1",
                  "[common]\r\nuseproxy=1\r\n"},
        WriteCase{"ValueReplacedInPlaceKeepingItsSurroundings",
                  "; settings\r\n\r\n[Common]\r\n  UseProxy = 0   \r\nother=x\r\n\r\n"
                  "[internet]\r\nproxy=h\r\n",
                  "common", "useproxy", "1",
                  "; settings\r\n\r\n[Common]\r\n  UseProxy = 1   \r\nother=x\r\n\r\n"
                  "[internet]\r\nproxy=h\r\n"},
        WriteCase{"EmptyValueFilled", "[internet]\nproxy=\nport=1\n", "internet", "proxy", "h",
                  "[internet]\nproxy=h\nport=1\n"},
        WriteCase{"ValueEmptied", "[internet]\nproxy= h \nport=1\n", "internet", "proxy", "",
                  "[internet]\nproxy=  \nport=1\n"},
        WriteCase{"KeyAddedAfterTheLastSettingOfItsSection",
                  "[common]\nuseproxy=0\n; old\n\n[internet]\nproxy=h\n", "common", "checkupdate",
                  "1", "[common]\nuseproxy=0\ncheckupdate=1\n; old\n\n[internet]\nproxy=h\n"},
        WriteCase{"KeyAddedAfterTheHeaderOfAnEmptySection", "[internet]\r\n\r\n[common]\r\n",
                  "internet", "port", "8080", "[internet]\r\nport=8080\r\n\r\n[common]\r\n"},
        WriteCase{"HeaderOnLastLineWithoutLineEnd", "[internet]", "internet", "port", "8080",
                  "[internet]\r\nport=8080\r\n"},
        WriteCase{"SectionAddedAfterALastLineWithoutLineEnd", "[common]\nuseproxy=1", "internet",
                  "proxy", "h", "[common]\nuseproxy=1\n[internet]\nproxy=h\n"},
        WriteCase{"LinesEndLikeTheFirstLine", "[common]\ruseproxy=1\r", "internet", "proxy", "h",
                  "[common]\ruseproxy=1\r[internet]\rproxy=h\r"},
        WriteCase{"SameKeyInAnotherSectionUntouched", "[common]\nproxy=a\n[internet]\nport=1\n",
                  "internet", "proxy", "b", "[common]\nproxy=a\n[internet]\nport=1\nproxy=b\n"},
        WriteCase{"CommentedKeyUntouched", "[internet]\n;proxy=a\n", "internet", "proxy", "b",
                  "[internet]\nproxy=b\n;proxy=a\n"},
        WriteCase{"OnlyTheFirstSectionOfANameIsWritten",
                  "[internet]\nport=1\n[INTERNET]\nproxy=a\n", "internet", "proxy", "b",
                  "[internet]\nport=1\nproxy=b\n[INTERNET]\nproxy=a\n"},
        WriteCase{"OddBytesElsewhereKept", "\xef\xbb\xbf[x]\nk=\0\xff\n[internet]\nport=1\n"s,
                  "internet", "port", "2", "\xef\xbb\xbf[x]\nk=\0\xff\n[internet]\nport=2\n"s}),
    [](const auto& info) { return info.param.name; });

TEST(ProfileWrite, RefusesAValueThatWouldBreakTheLines) {
    // A line end inside the value would split it into two lines, and the part behind a NUL would
    // be lost on reading. The s suffix keeps that NUL inside the string instead of ending it
    // there.
    for (const std::string& value : {"a\nb"s, "a\rb"s, "a\0b"s}) {
        EXPECT_THROW(SetProfileValue("[internet]\n", "internet", "proxy", value), Error);
    }
}

// Every setting written reads back, and every other setting keeps its value.
TEST(ProfileWrite, ReadsBackAndLeavesOtherSettings) {
    // The profiles differ in shape: empty, ordinary with CRLF, a key ahead of the first header
    // with mixed case and no final line end, and lines ended by a carriage return alone with an
    // empty port.
    const std::vector<std::string> profiles = {
        "",
        "[common]\r\nuseproxy=1\r\ncheckupdate=0\r\n\r\n[internet]\r\nproxy=p\r\nport=1\r\n",
        "x=1\n[INTERNET]\n Proxy = p \n[common]\nCheckUpdate=0",
        "[internet]\rport=\r[other]\rproxy=q\r",
    };
    // Includes settings that some profiles lack, so adding keys and sections is covered as well as
    // replacing. The pair new/key is in none of them.
    const std::vector<std::pair<const char*, const char*>> settings = {
        {"common", "useproxy"}, {"common", "checkupdate"}, {"internet", "proxy"},
        {"internet", "port"},   {"other", "proxy"},        {"new", "key"},
    };
    for (const auto& profile : profiles) {
        for (const auto& [section, key] : settings) {
            // Each setting gets its own text, such as "v common.useproxy", so a value written in
            // the wrong place is noticed. The blank is inside because blanks at the ends would be
            // trimmed on reading.
            const std::string value = std::string("v ") + section + "." + key;
            const std::string written = SetProfileValue(profile, section, key, value);
            EXPECT_EQ(FindProfileValue(written, section, key), value) << profile;
            for (const auto& [otherSection, otherKey] : settings) {
                // This compares pointers, not text. It works because both loops walk the same
                // array: the setting just written is the very same entry, and no two entries hold
                // the same pair.
                if (otherSection != section || otherKey != key) {
                    // The comparison is with the profile before the write, so a setting that was
                    // missing must still be missing, not merely empty.
                    EXPECT_EQ(FindProfileValue(written, otherSection, otherKey),
                              FindProfileValue(profile, otherSection, otherKey))
                        << profile << " / " << section << "." << key;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velotrap
