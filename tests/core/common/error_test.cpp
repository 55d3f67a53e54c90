/*
 * Checks that ErrorBoxText adds a full stop when the last byte sorts after '.' (0x2E): "slash/"
 * ends in 0x2F and gets one, "ends (here)" ends in 0x29 and does not.
 */
#include "core/error.h"

#include <gtest/gtest.h>

namespace velotrap {
namespace {

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    // The Cyrillic row ends in 0xF2, negative where char is signed, so the comparison must treat
    // bytes as unsigned. An empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Resource DANGER not found", "Resource DANGER not found."},
        {"I/O error 17", "I/O error 17."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Incorrect file SpeedCam.txt!", "Incorrect file SpeedCam.txt!"},
        {"Cannot create file \"a\". Is a directory", "Cannot create file \"a\". Is a directory."},
        {"ends (here)", "ends (here)"},
        {"already.", "already."},
        {"slash/", "slash/."},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(message), shown);
    }
}

}  // namespace
}  // namespace velotrap
