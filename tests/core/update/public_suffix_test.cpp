// The public suffix rule that refuses cookies for a whole registry: the same answers from
// libpsl on Linux and from the list built into the Windows program.

#include "core/update/public_suffix.h"

#include <gtest/gtest.h>

namespace velotrap {
namespace {

TEST(PublicSuffix, FollowsTheListsRulesExceptionsAndWildcards) {
    const struct {
        const char* domain;
        bool isPublicSuffix;
    } cases[] = {
        {"org", true},
        {"co.uk", true},
        {"shop.co.uk", false},
        {"example.com", false},
        // A top-level domain the list does not know is one; a name below it is not.
        {"nosuchtld", true},
        {"shop.nosuchtld", false},
        // "*.ck" and "!www.ck".
        {"anything.ck", true},
        {"www.ck", false},
        {"shop.anything.ck", false},
        // "*.kawasaki.jp" and "!city.kawasaki.jp", two levels down.
        {"ward.kawasaki.jp", true},
        {"city.kawasaki.jp", false},
        // Rules in Unicode match names in their ASCII form ("упр.срб", "våler.østfold.no").
        {"xn--o1ach.xn--90a3ac", true},
        {"shop.xn--o1ach.xn--90a3ac", false},
        {"xn--vler-qoa.xn--stfold-9xa.no", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPublicSuffix(c.domain), c.isPublicSuffix) << c.domain;
    }
}

}  // namespace
}  // namespace velotrap
