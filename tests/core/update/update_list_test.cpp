/*
 * Pins down how the text of an update list becomes a record to compare with this program's own.
 * The TextBetween tests fix its position arithmetic, odd results included, with characters counted
 * from 1 and 0 standing for a marker not found. The FindUpdateInfo tests start from a remote
 * record with telltale values, so that a list without a usable block or with a bad version can be
 * seen to leave it alone. MakeLocalInfo supplies the other side of the comparison.
 */
#include "core/update/update_list.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace velotrap {
namespace {

struct BetweenCase {
    std::string text;
    std::string opening;
    std::string closing;
    std::string expected;
};

TEST(TextBetween, TakesTheTextBetweenTheFirstMarkers) {
    // In the first case the opening marker is at character 4 and is 3 long, so the text starts at
    // 7; the closing one is at 10, which gives 10 - 7 = 3 characters. A closing marker before the
    // start makes the length negative and the result empty, as in "ab[/x]": 3 - 5 = -2.
    const std::vector<BetweenCase> cases = {
        {"abc[x]def[/x]", "[x]", "[/x]", "def"},
        {"abc[x]def", "[x]", "[/x]", ""},
        // Without the opening marker the text runs from character length-of-opening.
        {"abcdefg[/x]", "[x]", "[/x]", "cdefg"},
        {"ab[/x]", "[xyz]", "[/x]", ""},
        // The closing marker is searched from the start, not after the opening one.
        {"[/x]abc[x]def[/x]", "[x]", "[/x]", ""},
        {"[x][/x]", "[x]", "[/x]", ""},
        {"[x]a[/x]b[x]c[/x]", "[x]", "[/x]", "a"},
        {"", "[x]", "[/x]", ""},
        // An empty marker is never found; a start of 0 counts as 1 with the length unchanged.
        {"abc[/x]", "", "[/x]", "abc["},
        {"abc", "a", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextBetween(c.text, c.opening, c.closing), c.expected)
            << c.text << " between " << c.opening << " and " << c.closing;
    }
}

TEST(TextBetween, PositionsWrapAtSixteenBits) {
    // The closing marker at character 65,537 is taken as character 1, before the opening one.
    const std::string padded = "[x]abc" + std::string(65536 - 6, '.') + "[/x]";
    ASSERT_EQ(padded.find("[/x]") + 1, 65537u);
    EXPECT_EQ(TextBetween(padded, "[x]", "[/x]"), "");

    // An opening marker ending at character 65,536 + 3 starts the text at character 3, so an
    // earlier closing marker at character 9 cuts out characters 3 to 8.
    const std::string shifted = "abcdefgh[/x]" + std::string(65535 - 12, '.') + "[x]";
    ASSERT_EQ(shifted.find("[x]") + 1 + 3, 65536u + 3);
    EXPECT_EQ(TextBetween(shifted, "[x]", "[/x]"), "cdefgh");
}

class FindUpdateInfoTest : public ::testing::Test {
protected:
    ProgramInfo local{"Velotrap", MakeVersion(1, 0, 0, 5), "http://update.test/update.txt"};
    ProgramInfo remote{"", MakeVersion(9, 9, 9, 9), "untouched"};
};

TEST_F(FindUpdateInfoTest, ReadsTheVersionAndAddressOfTheProgramsFirstBlock) {
    struct Case {
        const char* name;
        std::string list;
        VersionPair version;
        std::string url;
    };
    const std::string longUrl = "http://a.test/" + std::string(300 - 14, 'x');
    const Case cases[] = {
        {"OwnBlockAmongOthers",
         "[other]\r\n<ver>7.0.0.0</ver>\r\n[/other]\r\n"
         "[velotrap]\r\n<ver>1.0.0.6</ver>\r\n<url>http://files.test/Velotrap.zip</url>\r\n"
         "[/velotrap]\r\n",
         MakeVersion(1, 0, 0, 6), "http://files.test/Velotrap.zip"},
        {"FirstBlockCounts",
         "[velotrap]<ver>1.0.0.6</ver><url>http://a.test/1.zip</url>[/velotrap]"
         "[velotrap]<ver>2.0.0.0</ver><url>http://a.test/2.zip</url>[/velotrap]",
         MakeVersion(1, 0, 0, 6), "http://a.test/1.zip"},
        {"UrlKeepsItsFirst255Characters",
         "[velotrap]<ver>1.0.0.6</ver><url>" + longUrl + "</url>[/velotrap]",
         MakeVersion(1, 0, 0, 6), longUrl.substr(0, 255)},
        {"UrlKeepsItsLineBreaks", "[velotrap]<url>\r\nhttp://a.test/b.zip\r\n</url>[/velotrap]",
         VersionPair{}, "\r\nhttp://a.test/b.zip\r\n"},
        // A block without a version offers 0.0.0.0, never newer than this program.
        {"BlockWithoutVersion", "[velotrap]<url>http://a.test/b.zip</url>[/velotrap]",
         VersionPair{}, "http://a.test/b.zip"},
    };
    for (const Case& c : cases) {
        // A new record per case keeps values of the case before from passing for results. The name
        // is expected to stay as it was.
        ProgramInfo found{"", MakeVersion(9, 9, 9, 9), "untouched"};
        ASSERT_TRUE(FindUpdateInfo(c.list, local, found)) << c.name;
        EXPECT_EQ(found.Version, c.version) << c.name;
        EXPECT_EQ(found.Url, c.url) << c.name;
        EXPECT_EQ(found.Name, "") << c.name;
    }
}

TEST_F(FindUpdateInfoTest, MissingOrEmptyBlockLeavesTheRemoteRecord) {
    // A block without its closing marker counts as missing, although its version could be read.
    const std::vector<std::string> lists = {
        "[Velotrap]<ver>1.0.0.6</ver>[/Velotrap]",
        "[velotrap][/velotrap]",
        "[velotrap]<ver>1.0.0.6</ver>",
        "",
    };
    for (const auto& list : lists) {
        EXPECT_FALSE(FindUpdateInfo(list, local, remote)) << list;
        EXPECT_EQ(remote.Version, MakeVersion(9, 9, 9, 9));
        EXPECT_EQ(remote.Url, "untouched");
    }
}

TEST_F(FindUpdateInfoTest, BadVersionTextRaisesAndLeavesTheRemoteRecord) {
    const std::vector<std::string> versions = {"1.0.0.6 ", "1.0.0.6\r\n", "1.0.6", "1.0.0.6.1",
                                               "a.b.c.d"};
    for (const auto& version : versions) {
        const std::string list = "[velotrap]<ver>" + version + "</ver><url>u</url>[/velotrap]";
        // The exception has to come before anything is stored: the address is readable here, yet
        // it must not end up beside the old version.
        EXPECT_THROW(FindUpdateInfo(list, local, remote), ConversionError) << version;
        EXPECT_EQ(remote.Version, MakeVersion(9, 9, 9, 9));
        EXPECT_EQ(remote.Url, "untouched");
    }
}

TEST_F(FindUpdateInfoTest, BlockNameIsTheLowerCasedLocalName) {
    // The local name is lowered, not the list, so a block written as [Velotrap] would still not
    // match.
    local.Name = "VeloTRAP";
    EXPECT_TRUE(FindUpdateInfo("[velotrap]<ver>1.0.0.6</ver>[/velotrap]", local, remote));
}

TEST(MakeLocalInfo, UsesTheConfiguredAddressOrTheDefault) {
    const auto version = MakeVersion(1, 2, 0, 9);
    EXPECT_EQ(MakeLocalInfo(version, std::nullopt).Url, kDefaultUpdateListUrl);
    EXPECT_EQ(MakeLocalInfo(version, std::string()).Url, kDefaultUpdateListUrl);
    const auto configured = MakeLocalInfo(version, std::string("http://127.0.0.1:8080/u.txt"));
    EXPECT_EQ(configured.Url, "http://127.0.0.1:8080/u.txt");
    EXPECT_EQ(configured.Name, "Velotrap");
    EXPECT_EQ(configured.Version, version);
    // A configured address is cut to 255 characters, the same length as one read from a list.
    EXPECT_EQ(MakeLocalInfo(version, std::string(300, 'u')).Url, std::string(255, 'u'));
    EXPECT_TRUE(std::string_view(kDefaultUpdateListUrl).starts_with("http://"));
    EXPECT_TRUE(std::string_view(kDefaultUpdateListUrl).ends_with("/update.txt"));
}

}  // namespace
}  // namespace velotrap
