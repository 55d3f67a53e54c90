/*
 * Checks how version texts become a pair of packed numbers, how such pairs turn back into text,
 * and how they are ordered. Each parse starts from a pair the test filled in or a fresh one, so
 * both the written result and an untouched pair can be seen.
 */
#include "core/update/version.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace velotrap {
namespace {

TEST(ParseVersion, ReadsFourIntegerTexts) {
    // Each half packs two parts as high * 65536 + low. A part keeps its low 16 bits, so 65536
    // becomes 0 and -1 becomes 65535.
    const std::pair<const char*, VersionPair> cases[] = {
        {"1.2.3.4", {1 * 65536 + 2, 3 * 65536 + 4}},
        {" 1. 2. 3. 4", MakeVersion(1, 2, 3, 4)},
        {"$A.0.0.0", MakeVersion(10, 0, 0, 0)},
        {"1.65536.0.0", MakeVersion(1, 0, 0, 0)},
        {"-1.0.0.65535", MakeVersion(65535, 0, 0, 65535)},
        {"+1.0x10.0.0", MakeVersion(1, 16, 0, 0)},
    };
    for (const auto& [text, expected] : cases) {
        // No case expects {7, 7}, so a parse that wrote nothing would show.
        VersionPair pair{7, 7};
        ParseVersion(text, pair);
        EXPECT_EQ(pair, expected) << text;
        EXPECT_EQ(VersionText(pair), VersionText(expected));
    }
    // A literal pins the format, as the loop compares VersionText only with itself.
    EXPECT_EQ(VersionText(MakeVersion(1, 2, 3, 4)), "1.2.3.4");
}

TEST(ParseVersion, LeavesThePairAloneForAnEmptyText) {
    VersionPair pair{5, 6};
    ParseVersion("", pair);
    EXPECT_EQ(pair, (VersionPair{5, 6}));
}

TEST(ParseVersion, FailsOnOtherFormsAndKeepsThePair) {
    // The first three parts must end in a dot, otherwise they count as empty: "a" reports '', not
    // 'a'. The fourth takes all the rest, hence '4.5'.
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3", "''"},    {"1.2.3.4.5", "'4.5'"},
        {"1..3.4", "''"},   {"1.2.3.4 ", "'4 '"},
        {"1.2.x.4", "'x'"}, {".", "''"},
        {"1.2.3.", "''"},   {"a", "''"},
    };
    for (const auto& [text, part] : cases) {
        VersionPair pair{5, 6};
        try {
            ParseVersion(text, pair);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string(part) + " is not a valid integer value")
                << text;
        }
        EXPECT_EQ(pair, (VersionPair{5, 6})) << text;
    }
}

TEST(VersionLess, OrdersPartByPartAsUnsignedNumbers) {
    const auto v = [](const char* text) {
        VersionPair pair;
        ParseVersion(text, pair);
        return pair;
    };
    EXPECT_FALSE(VersionLess(v("1.2.3.4"), v("1.2.3.4")));
    EXPECT_TRUE(VersionLess(v("1.2.3.4"), v("1.2.3.5")));
    EXPECT_FALSE(VersionLess(v("1.2.3.5"), v("1.2.3.4")));
    EXPECT_TRUE(VersionLess(v("1.9.65535.65535"), v("2.0.0.0")));
    // 65535 in the high part sets the top bit, so a signed comparison would order this pair first.
    EXPECT_FALSE(VersionLess(v("65535.0.0.0"), v("1.0.0.0")));
    for (const char* x : {"0.0.0.0", "1.2.0.9", "65535.65535.65535.65535"}) {
        EXPECT_FALSE(VersionLess(v(x), v("0.0.0.0"))) << x;
    }
}

TEST(BuildVersion, IsTheProgramsOwnVersion) {
    EXPECT_EQ(VersionText(BuildVersion()), "1.2.0.9");
}

}  // namespace
}  // namespace velotrap
