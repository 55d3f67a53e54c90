/*
 * Pins down which texts count as 32-bit integers and which are refused. Tables cover the general
 * rule of TryParseInteger, and ParseInteger and ParseIntegerOr are checked for what they do with a
 * refused text: throw an error or return the fallback. The faster readings of plain decimals are
 * compared with the general rule on 20000 generated texts.
 */
#include "core/text/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/error.h"

namespace velotrap {
namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(IntegerText, ReadsDecimalAndHexadecimalForms) {
    // Hexadecimal forms fill the 32 bits as they are, so $FFFFFFFF is -1. Negating $80000000 gives
    // the same value again. Decimal forms must fit the signed range.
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
    // Leading spaces are accepted elsewhere, but not a tab, a trailing space or a space after the
    // sign. $FFFFFFFFF has nine significant digits, one more than 32 bits hold.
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

// The plain readings take texts of one to nine digits and nothing else, and read them as the
// general rule does. Each text stands between other bytes, which the readings must not take.
TEST(IntegerText, PlainDecimalsAreDigitsAlone) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(5);
    // '/' and ':' are the neighbours of '0' and '9' in ASCII, and \xB9 is '9' with the top bit
    // set. They catch digit checks that are slightly too wide.
    const char alphabet[] = {'0', '1', '5', '9', '/', ':', ' ', '+', '-', 'x', '$', '\xB9'};
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 11, past both ends of the accepted one to nine.
        std::string text(random() % 12, '0');
        for (char& c : text) {
            c = random() % 3 == 0 ? alphabet[random() % sizeof alphabet]
                                  : static_cast<char>('0' + random() % 10);
        }
        const std::string between = "7" + text + "7";
        const std::string_view view = std::string_view(between).substr(1, text.size());
        // Nine digits reach at most 999999999, which fits in 32 bits, so a plain decimal cannot
        // overflow.
        const bool plain = !text.empty() && text.size() <= 9 &&
                           text.find_first_not_of("0123456789") == std::string::npos;
        std::int32_t value = -1;
        ASSERT_EQ(ReadPlainDecimal(view, value), plain) << '"' << text << '"';
        if (plain) {
            ASSERT_EQ(value, TryParseInteger(text)) << '"' << text << '"';
        }
        ASSERT_EQ(TryPlainDecimal(view), plain ? TryParseInteger(text) : std::nullopt)
            << '"' << text << '"';
        // Three bytes stand before the text, digits or not; they must not be read as its own.
        for (const char* lead : {"777", "7,7", ",,\xB9"}) {
            const std::string field = lead + text + "7";
            std::int32_t read = -1;
            ASSERT_EQ(ReadPlainDecimalField(std::string_view(field).substr(3, text.size()), read),
                      plain)
                << '"' << text << '"';
            if (plain) {
                ASSERT_EQ(read, value) << '"' << text << '"';
            }
        }
    }
}

TEST(IntegerText, ConversionErrorNamesTheText) {
    try {
        ParseInteger("12a ");
        // Without this line the test would pass if nothing were thrown.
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
