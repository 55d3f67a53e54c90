#include "core/export/poi_point.h"

#include <gtest/gtest.h>

#include <string>

namespace velotrap {
namespace {

TEST(SplitPoiLineTest, CutsTheFourPartsOfALine) {
    struct Case {
        std::string line;
        PoiFields expected;
    };
    const Case cases[] = {
        {"37.62,55.75,Cam @60,\"[Cam --- Main st  5]\"",
         {"37.62", "55.75", "Cam ", "60", "Cam --- Main st  5"}},
        // The speed follows the last "@"; a name may hold more.
        {"1,2,Zone @ exit@70,\"[Zone @ exit]\"", {"1", "2", "Zone @ exit", "70", "Zone @ exit"}},
        {"1,2,@060,\"[---x]\"", {"1", "2", "", "060", "---x"}},
        // Brackets and quotes inside a comment stay.
        {"1,2,a@5,\"[a \"[b]\" c]\"", {"1", "2", "a", "5", "a \"[b]\" c"}},
        // Parts a line lacks are empty.
        {"1,2,name", {"1", "2", "name", "", ""}},
        {"1", {"1", "", "", "", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const PoiFields fields = SplitPoiLine(c.line);
        EXPECT_EQ(fields.x, c.expected.x) << c.line;
        EXPECT_EQ(fields.y, c.expected.y) << c.line;
        EXPECT_EQ(fields.name, c.expected.name) << c.line;
        EXPECT_EQ(fields.speed, c.expected.speed) << c.line;
        EXPECT_EQ(fields.comment, c.expected.comment) << c.line;
    }
}

TEST(ReadCoordinateTest, ReadsDecimalDegreesExactlyWithinTheLimit) {
    struct Case {
        std::string text;
        std::int32_t limit;
        std::string expectedText;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"37.617600", 180, "37.617600", 3761760},
        {"-33.456945", 90, "-33.456945", -3345695},  // half away from zero
        {"-33.456944", 90, "-33.456944", -3345694},
        {"12.3456749999", 90, "12.3456749999", 1234567},
        {"0.000005", 90, "0.000005", 1},
        {"+37.1", 180, "+37.1", 3710000},
        {" 39.18", 180, "39.18", 3918000},
        {"51.67 ", 90, "51.67", 5167000},
        {"5.", 90, "5.", 500000},
        {".5", 90, ".5", 50000},
        {"-0", 90, "-0", 0},
        {"90", 90, "90", 9000000},
        {"-90.000", 90, "-90.000", -9000000},
        {"180", 180, "180", 18000000},
        {"-180.0", 180, "-180.0", -18000000},
        {"0089.9999999", 90, "0089.9999999", 9000000},
    };
    for (const Case& c : cases) {
        const auto coordinate = ReadCoordinate(c.text, c.limit);
        ASSERT_TRUE(coordinate) << c.text;
        EXPECT_EQ(coordinate->text, c.expectedText);
        EXPECT_EQ(coordinate->hundredThousandths, c.expected) << c.text;
    }
}

TEST(ReadCoordinateTest, RefusesWhatIsNoNumberOrOutOfRange) {
    struct Case {
        std::string text;
        std::int32_t limit;
    };
    const Case cases[] = {
        {"", 90},
        {" ", 90},
        {".", 90},
        {"-", 90},
        {"abc", 90},
        {"1e1", 90},
        {"12.3.4", 90},
        {"0x10", 90},
        {"inf", 180},
        {"nan", 180},
        {"--5", 90},
        {"5-", 90},
        {"55 7", 90},
        {"90.000001", 90},
        {"-90.1", 90},
        {"91", 90},
        {"180.00001", 180},
        {"-181", 180},
        {"99999999999999999999", 180},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadCoordinate(c.text, c.limit)) << c.text;
    }
}

TEST(ReadPoiPointTest, TakesLongitudeFirstAndLatitudeSecond) {
    const auto point = ReadPoiPoint("120.5,-45.25,x@5,\"[x]\"");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->longitude.hundredThousandths, 12050000);
    EXPECT_EQ(point->latitude.hundredThousandths, -4525000);
    // A longitude beyond 90 is fine; a latitude there is not.
    EXPECT_FALSE(ReadPoiPoint("45.25,120.5,x@5,\"[x]\""));
    EXPECT_FALSE(ReadPoiPoint("1,abc,x@5,\"[x]\""));
    EXPECT_FALSE(ReadPoiPoint("abc,1,x@5,\"[x]\""));
    EXPECT_FALSE(ReadPoiPoint(""));
}

TEST(ReadPoiPointTest, NamesAndSpeeds) {
    struct Case {
        std::string line;
        std::string name;
        std::optional<std::int32_t> speed;
    };
    const Case cases[] = {
        {"1,2,Cam @60,\"[Cam --- Main st]\"", "Cam", 60},
        {"1,2,@40,\"[---  Kazan' ]\"", "Kazan'", 40},  // no name: the text after "---"
        {"1,2, @40,\"[ --- ]\"", "", 40},
        {"1,2,x@0,\"[x]\"", "x", std::nullopt},
        {"1,2,x@-1,\"[x]\"", "x", std::nullopt},
        {"1,2,x@060,\"[x]\"", "x", 60},
        {"1,2,x@$3C,\"[x]\"", "x", 60},
        {"1,2,x@ 60,\"[x]\"", "x", 60},
        {"1,2,x@60 ,\"[x]\"", "x", std::nullopt},  // no integer text
        {"1,2,Zone @ exit@70,\"[Zone @ exit]\"", "Zone @ exit", 70},
    };
    for (const Case& c : cases) {
        const auto point = ReadPoiPoint(c.line);
        ASSERT_TRUE(point) << c.line;
        EXPECT_EQ(point->name, c.name) << c.line;
        EXPECT_EQ(point->speed, c.speed) << c.line;
    }
}

}  // namespace
}  // namespace velotrap
