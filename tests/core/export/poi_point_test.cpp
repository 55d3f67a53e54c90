/*
 * Checks how coordinate text becomes a whole number of hundred-thousandths of a degree, and how a
 * camera line becomes a point with a position, a name and an optional speed. The coordinate tests
 * call the reader on bare text. The point tests go through PointOfParts, which builds a list of
 * one camera, converts its line and copies the result. In both, an empty optional means the input
 * was refused.
 */
#include "core/export/poi_point.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera_fixture.h"

namespace velotrap {
namespace {

TEST(ReadCoordinateTest, ReadsDecimalDegreesExactlyWithinTheLimit) {
    struct Case {
        std::string text;
        // The largest absolute value in whole degrees, itself allowed: 90 for a latitude, 180 for
        // a longitude.
        std::int32_t limit;
        // The text comes back without the blanks around it but otherwise as written, with its
        // sign, leading zeros and extra decimals.
        std::string expectedText;
        std::int32_t expected;
    };
    // The sixth decimal alone decides the rounding: "12.3456749999" is 1234567.49999
    // hundred-thousandths and gives 1234567, while "0.000005" is 0.5 and gives 1. A carry may run
    // through the whole number: "-0.9999950" gives -100000, and "0089.9999999" reaches the limit
    // of 9000000 and is still accepted.
    const Case cases[] = {
        {"37.617600", 180, "37.617600", 3761760},
        {"-33.456945", 90, "-33.456945", -3345695},  // half away from zero
        {"-33.456944", 90, "-33.456944", -3345694},
        {"12.3456749999", 90, "12.3456749999", 1234567},
        {"0.000005", 90, "0.000005", 1},
        {"45.1234550000001", 90, "45.1234550000001", 4512346},  // the sixth decimal rounds
        {"-7.1234", 180, "-7.1234", -712340},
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
        // One to eight decimals in a text of eight bytes or more are read eight at a time.
        {"10.12345678", 90, "10.12345678", 1012346},
        {"10.12345499", 90, "10.12345499", 1012345},
        {"-0.9999950", 90, "-0.9999950", -100000},
        {"179.00000001", 180, "179.00000001", 17900000},
        {"180.00000000", 180, "180.00000000", 18000000},
        {"        1.5", 90, "1.5", 150000},
        {"0.0000000", 90, "0.0000000", 0},
        {"1.9090909", 90, "1.9090909", 190909},
    };
    for (const Case& c : cases) {
        const auto coordinate = ReadCoordinate(c.text, c.limit);
        // A refused text ends the test here, since the lines below dereference the result.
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
    // The limit holds for the value as written, not as rounded: "90.0000000001" would round to
    // 9000000 and is refused all the same. The byte B9 is the digit "9" (39) with its top bit set,
    // so a digit check that loses that bit would take it. Its literal is split before "1234567"
    // because a hex escape swallows the hex digits that follow it.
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
        {"90.0000000001", 90},  // a decimal far past the fifth still counts
        {"89.99.", 90},
        {"-90.1", 90},
        {"91", 90},
        {"180.00001", 180},
        {"-181", 180},
        {"99999999999999999999", 180},
        {"180.00000001", 180},
        {"12.3456:7", 90},  // the bytes just after "9" and before "0"
        {"12.3456/7", 90},
        {"12.34567\xb9", 90},
        {"12.\xb9"
         "1234567",
         90},
        {"1.2345678x", 90},
        {"1.23 5678", 90},
        {"12345678.", 180},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadCoordinate(c.text, c.limit)) << c.text;
    }
}

// What the tests compare of a point, copied out of the list its views lie in.
struct PointCopy {
    std::int32_t longitude;
    std::int32_t latitude;
    std::string name;
    // Empty when the speed text is no integer or the integer is not above zero.
    std::optional<std::int32_t> speed;
};

// The parts are longitude, latitude, name, speed and comment, in that order. The list lives only
// in this function, so the name has to become a string of its own before the return.
std::optional<PointCopy> PointOfParts(const test::CameraParts& parts) {
    const CameraList list = test::MakeCameras({parts});
    const auto point = PointOf(list[0]);
    if (!point) {
        return std::nullopt;
    }
    return PointCopy{point->longitude.hundredThousandths, point->latitude.hundredThousandths,
                     std::string(point->name), point->speed};
}

TEST(PointOfTest, TakesLongitudeFirstAndLatitudeSecond) {
    const auto point = PointOfParts({"120.5", "-45.25", "x", "5", "x"});
    ASSERT_TRUE(point);
    EXPECT_EQ(point->longitude, 12050000);
    EXPECT_EQ(point->latitude, -4525000);
    // A longitude beyond 90 is fine; a latitude there is not.
    EXPECT_FALSE(PointOfParts({"45.25", "120.5", "x", "5", "x"}));
    // One unreadable coordinate is enough to refuse the point, whichever of the two it is.
    EXPECT_FALSE(PointOfParts({"1", "abc", "x", "5", "x"}));
    EXPECT_FALSE(PointOfParts({"abc", "1", "x", "5", "x"}));
    EXPECT_FALSE(PointOfParts({"", "", "", "", ""}));
}

TEST(PointOfTest, NamesAndSpeeds) {
    struct Case {
        test::CameraParts parts;
        std::string name;
        std::optional<std::int32_t> speed;
    };
    // A speed may have leading zeros, a leading blank or a "$" for hexadecimal: "$3C" is 3 * 16 +
    // 12 = 60. A trailing blank makes it unreadable.
    const Case cases[] = {
        {{"1", "2", "Cam ", "60", "Cam --- Main st"}, "Cam", 60},
        {{"1", "2", "", "40", "---  Kazan' "}, "Kazan'", 40},  // no name: the text after "---"
        {{"1", "2", " ", "40", " --- "}, "", 40},
        {{"1", "2", "x", "0", "x"}, "x", std::nullopt},
        {{"1", "2", "x", "-1", "x"}, "x", std::nullopt},
        {{"1", "2", "x", "060", "x"}, "x", 60},
        {{"1", "2", "x", "$3C", "x"}, "x", 60},
        {{"1", "2", "x", " 60", "x"}, "x", 60},
        {{"1", "2", "x", "60 ", "x"}, "x", std::nullopt},  // no integer text
        {{"1", "2", "Zone @ exit", "70", "Zone @ exit"}, "Zone @ exit", 70},
        {{"1", "2", "a,b", "70", "a,b"}, "a b", 70},  // commas became blanks in the line
    };
    for (const Case& c : cases) {
        const auto point = PointOfParts(c.parts);
        // A missing name or an unusable speed does not refuse the point; these cases all have good
        // coordinates and must give one.
        ASSERT_TRUE(point) << c.parts.name;
        EXPECT_EQ(point->name, c.name) << c.parts.name;
        EXPECT_EQ(point->speed, c.speed) << c.parts.name;
    }
}

}  // namespace
}  // namespace velotrap
