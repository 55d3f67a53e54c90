#include "core/update/own_version.h"

#include <gtest/gtest.h>

#include "core/version.h"

#include "../resources/test_library.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using test::ImageKind;

fs::path Data(const char* name) {
    return fs::path(VELOTRAP_TEST_DATA) / name;
}

TEST(GetOwnVersion, FixedFileVersionOfAVersionRecord) {
    testing::TempDir folder;
    for (const ImageKind kind : {ImageKind::Pe32, ImageKind::Pe32Plus}) {
        const fs::path library =
            test::BuildLibrary(folder.path(), Data("versioned.rc"), "versioned.dll", kind);
        EXPECT_EQ(GetOwnVersion(library), MakeVersion(65535, 0, 7, 65534));
        EXPECT_EQ(VersionText(GetOwnVersion(library)), "65535.0.7.65534");
    }
}

TEST(GetOwnVersion, TheBuildsVersionWithoutARecord) {
    testing::TempDir folder;
    const fs::path unversioned = test::BuildLibrary(folder.path(), Data("unversioned.rc"),
                                                    "unversioned.dll", ImageKind::Pe32Plus);
    const fs::path versioned = test::BuildLibrary(folder.path(), Data("versioned.rc"),
                                                  "versioned.dll", ImageKind::Pe32Plus);
    std::string damaged = testing::ReadFile(versioned);
    const std::string signature("\xBD\x04\xEF\xFE", 4);
    ASSERT_NE(damaged.find(signature), std::string::npos);
    damaged[damaged.find(signature)] = 0;
    testing::WriteFile(folder.path() / "damaged.dll", damaged);

    EXPECT_EQ(BuildVersion(),
              MakeVersion(kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak));
    // The text and the numbers come from one project version and must agree.
    EXPECT_EQ(kVersionText, std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
                                "." + std::to_string(kVersionPatch) + "." +
                                std::to_string(kVersionTweak));
    EXPECT_EQ(GetOwnVersion("/proc/self/exe"), BuildVersion());  // this ELF test program
    EXPECT_EQ(GetOwnVersion(unversioned), BuildVersion());
    EXPECT_EQ(GetOwnVersion(folder.path() / "damaged.dll"), BuildVersion());
    EXPECT_EQ(GetOwnVersion(folder.path() / "absent.exe"), BuildVersion());
}

std::string Record(std::u16string_view key, std::uint16_t valueLength, std::uint32_t signature) {
    std::string record;
    test::PutU16(record, 0);  // length of the whole block: not consulted
    test::PutU16(record, valueLength);
    test::PutU16(record, 0);
    for (const char16_t unit : key) {
        test::PutU16(record, unit);
    }
    test::PutU16(record, 0);
    record.resize((record.size() + 3) / 4 * 4, '\0');
    test::PutU32(record, signature);
    test::PutU32(record, 0x00010000);
    test::PutU32(record, 0x00030004);  // file version 3.4 ...
    test::PutU32(record, 0x00050006);  // ... .5.6
    record.resize(record.size() + 36, '\0');
    return record;
}

TEST(FixedFileVersion, ReadsOnlyAWellFormedRootBlock) {
    EXPECT_EQ(FixedFileVersion(Record(u"VS_VERSION_INFO", 52, 0xFEEF04BD)),
              MakeVersion(3, 4, 5, 6));
    EXPECT_EQ(FixedFileVersion(Record(u"VS_VERSION_INFX", 52, 0xFEEF04BD)), std::nullopt);
    EXPECT_EQ(FixedFileVersion(Record(u"VS_VERSION_INFO", 0, 0xFEEF04BD)), std::nullopt);
    EXPECT_EQ(FixedFileVersion(Record(u"VS_VERSION_INFO", 52, 0xFEEF04BC)), std::nullopt);
    const std::string whole = Record(u"VS_VERSION_INFO", 52, 0xFEEF04BD);
    EXPECT_EQ(FixedFileVersion(whole.substr(0, whole.size() - 1)), std::nullopt);
    EXPECT_EQ(FixedFileVersion(""), std::nullopt);
}

}  // namespace
}  // namespace velotrap
