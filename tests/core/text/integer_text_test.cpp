#include "core/text/integer_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/error.h"

namespace velotrap {
namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(IntegerText, ReadsDecimalAndHexadecimalForms) {
    const IntegerCase cases[] = {
        {"0", 0},
        {"60", 60},
        {"060", 60},
        {"+60", 60},
        {"-1", -1},
        {"  60", 60},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$3C", 60},
        {"$3c", 60},
        {"x3C", 60},
        {"X3C", 60},
        {"0x65", 101},
        {"0X65", 101},
        {"-$3C", -60},
        {" +0x10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},
        {"$0000000000FF", 255},  // leading zeros are not significant digits
        {"0x1F90", 8080},
        {"$1F90", 8080},
        {"$ff", 255},
        {"0x6f", 111},
        {"$aBcDeF", 0xABCDEF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IntegerText, RefusesEverythingElse) {
    const char* const texts[] = {
        "",
        " ",
        "60 ",
        "6 0",
        "\t60",
        "--1",
        "+-1",
        "- 1",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$",
        "0x",
        "x",
        "$FFFFFFFFF",
        "$G",
        "0x1F90 ",
        "3128x",
        "1e3",
        "1.0",
        "abc",
        "true",
        "0b101",
        "$-1",
        "0$1",
    };
    for (const char* text : texts) {
        EXPECT_EQ(TryParseInteger(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(IntegerText, ConversionErrorNamesTheText) {
    try {
        ParseInteger("12a ");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'12a ' is not a valid integer value");
    }
    EXPECT_EQ(ParseInteger(" -42"), -42);
}

TEST(IntegerText, FallbackForNoIntegerText) {
    EXPECT_EQ(ParseIntegerOr("abc", 8080), 8080);
    EXPECT_EQ(ParseIntegerOr("", 8080), 8080);
    EXPECT_EQ(ParseIntegerOr(" 3128", 8080), 3128);
}

}  // namespace
}  // namespace velotrap
