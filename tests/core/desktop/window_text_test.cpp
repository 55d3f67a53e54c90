/*
 * Checks the two strings a user sees, the window caption and the text of an error box, against
 * exact expected values.
 */
#include "core/desktop/window_text.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

TEST(WindowCaption, NamesTheProgramAndItsVersion) {
    EXPECT_EQ(WindowCaption({"Velotrap", MakeVersion(1, 2, 0, 9), ""}), "Velotrap (ver. 1.2.0.9)");
    EXPECT_EQ(WindowCaption({"Velotrap", MakeVersion(65535, 0, 7, 10), ""}),
              "Velotrap (ver. 65535.0.7.10)");
}

TEST(ErrorBoxDisplayText, AddsTheFullStopAndReadsCodePage1251WhereUtf8Fails) {
    struct Case {
        std::string message;
        std::string shown;
    };
    // A message ending in "!" or a quotation mark is expected unchanged, one ending in a letter
    // gains a full stop, and an empty one stays empty.
    const Case cases[] = {
        {"Incorrect file SpeedCam.txt!", "Incorrect file SpeedCam.txt!"},
        {"Cannot open file \"/tmp/Камеры.txt\"", "Cannot open file \"/tmp/Камеры.txt\""},
        {"Unable to write to /tmp/Камеры", "Unable to write to /tmp/Камеры."},
        {Utf8ToCp1251("'абв' is not a valid integer value"), "'абв' is not a valid integer value."},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The failure note prints the expected text, since the message may hold code page 1251
        // bytes that are not readable UTF-8.
        EXPECT_EQ(ErrorBoxDisplayText(c.message), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace velotrap
