// A proxy password sealed on the other system (libsodium on Linux, DPAPI on Windows) cannot be
// opened here: it reads as empty, never as a plain password.

#include <gtest/gtest.h>

#include <string>

#include "core/config/protected_password.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

TEST(SealedElsewhere, ReadsAsEmpty) {
    testing::TempDir folder;
    const auto keyFile = folder / "password.key";
    const std::string sealed = "AQAAANCMnd8BFdERjHoAwE_Cl-sBAAAAq83vEjRWeJCrze8SNFZ4kA";
    for (const std::string_view marker : {kProtectedPasswordMarker, kDpapiPasswordMarker}) {
        EXPECT_EQ(UnprotectPassword(std::string(marker) + sealed, keyFile), "") << marker;
    }
    EXPECT_EQ(UnprotectPassword(sealed, keyFile), sealed);
}

}  // namespace
}  // namespace velotrap
