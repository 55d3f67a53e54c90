// The proxy password on Windows: sealed for the user by the system.

#include <gtest/gtest.h>

#include "core/config/profile_text.h"
#include "core/config/protected_password.h"
#include "core/error.h"

namespace velotrap {
namespace {

TEST(DpapiPasswordTest, ASealedPasswordOpensAgain) {
    // The second password mixes multibyte text with a control character, quotes, ';' and '='; the
    // third is as long as allowed, and its sealed form must still fit a profile value.
    for (const std::string& password : {std::string("secret"), std::string("пароль \x01;=\"'"),
                                        std::string(kMaxProtectablePasswordLength, 'p')}) {
        const std::string stored = ProtectPassword(password, {});
        EXPECT_EQ(stored.rfind(kDpapiPasswordMarker, 0), 0u);
        EXPECT_EQ(stored.find(password), std::string::npos);
        EXPECT_LE(stored.size(), kMaxProfileValueLength);
        // Without '+', '/' and '=' the sealed part has to be Base64 in the URL-safe alphabet,
        // unpadded.
        EXPECT_EQ(stored.find_first_of("=+/\r\n ;"), std::string::npos) << stored;
        EXPECT_EQ(UnprotectPassword(stored, {}), password);
    }
    EXPECT_EQ(ProtectPassword("", {}), "");
    EXPECT_THROW(ProtectPassword(std::string(kMaxProtectablePasswordLength + 1, 'p'), {}), Error);
}

TEST(DpapiPasswordTest, WhatCannotBeOpenedReadsAsEmpty) {
    const std::string stored = ProtectPassword("secret", {});
    // The damaged value keeps its length, trading the last 8 characters for 8 others, while the
    // one cut short keeps the marker and only 10 characters after it.
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"sealed on Linux", "{velotrap-1}q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA"},
        {"damaged", stored.substr(0, stored.size() - 8) + "AAAAAAAA"},
        {"cut short", stored.substr(0, kDpapiPasswordMarker.size() + 10)},
        {"not Base64", std::string(kDpapiPasswordMarker) + "*!*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnprotectPassword(c.value, {}), "") << c.name;
    }
    // Without a marker nothing is opened, so ordinary text comes back as it is.
    EXPECT_EQ(UnprotectPassword("plain words", {}), "plain words");
}

}  // namespace
}  // namespace velotrap
