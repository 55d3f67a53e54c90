/*
 * Builds real resource libraries with the MinGW tools, once as PE32 and once as PE32+, and checks
 * what ResourceLibrary finds in them. FixtureFor creates one library per kind on first use and
 * shares it between tests, which therefore alter copies of its bytes and not the fixture itself.
 * MapTree and PathTo locate headers and tree entries in those bytes independently of the class
 * under test, so that a test can overwrite one exact field. The altered copy is written to disk
 * and opened again, where the expected result is the whole resource, nothing, or a refusal to
 * open.
 */
#include "core/resources/resource_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "test_library.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using test::ImageKind;

// The files that go into the fixture library, and the library built from them.
struct Fixture {
    // Holds the input files, the built library and the damaged copies the tests write later.
    testing::TempDir folder;
    std::string redDib;
    std::string blueDib;
    std::string radarData;
    std::string dangerData;
    fs::path library;
    // The complete library as read back from disk. Tests copy this string before changing it,
    // since the fixture is shared.
    std::string bytes;
};

// Two rows of two 24-bit pixels. A row has 2 * 3 = 6 bytes of colour in the order blue, green,
// red, then two zero bytes to reach a multiple of 4.
std::string RedDib() {
    std::string dib = test::InfoHeader(2, 2, 24);
    for (int row = 0; row < 2; ++row) {
        dib += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8);
    }
    return dib;
}

// One row of three 8-bit pixels with palette indexes 0, 1, 0 and one padding byte. The two palette
// entries take 8 bytes, so the pixels begin at 40 + 8 = 48, the offset given to BmpFile for
// blue.bmp.
std::string BlueDib() {
    return test::InfoHeader(3, 1, 8, 0, 2) + test::Palette({0x0000FF, 0xFFFFFF}) +
           std::string("\x00\x01\x00\x00", 4);
}

const Fixture& FixtureFor(ImageKind kind) {
    // Lives until the program ends, so the references handed out stay valid across tests and the
    // tools run once per kind. The map holds pointers, and adding the second kind does not move
    // the first.
    static std::map<ImageKind, std::unique_ptr<Fixture>> built;
    auto& fixture = built[kind];
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        const fs::path& folder = fixture->folder.path();
        fixture->redDib = RedDib();
        fixture->blueDib = BlueDib();
        // Odd length, zero bytes inside: the data is copied as it is.
        fixture->radarData = std::string("RIFF\x00\x01\x02\x00WAVEdata\xFF\xFE", 18) + "tail!";
        fixture->dangerData = "!";
        // The DIB carries no palette, so its pixels follow the 40-byte header at once.
        testing::WriteFile(folder / "red.bmp", test::BmpFile(fixture->redDib, 40));
        testing::WriteFile(folder / "blue.bmp", test::BmpFile(fixture->blueDib, 48));
        testing::WriteFile(folder / "radar.bin", fixture->radarData);
        testing::WriteFile(folder / "danger.bin", fixture->dangerData);
        // The input files must be written before this call: windres runs inside the folder and
        // reads them from there.
        fixture->library = test::BuildLibrary(folder, fs::path(VELOTRAP_TEST_DATA) / "library.rc",
                                              "library.dll", kind);
        fixture->bytes = testing::ReadFile(fixture->library);
    }
    return *fixture;
}

std::optional<std::string> FindIn(const fs::path& file, std::uint16_t type,
                                  const ResourceName& name) {
    // A file that does not open and a resource that is not found both end as nullopt. Tests that
    // must tell the two apart call Open themselves.
    auto library = ResourceLibrary::Open(file);
    if (!library) {
        return std::nullopt;
    }
    return library->Find(type, name);
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Counts 3, 2, 1, 0 from the highest byte down. The decrement sits in the condition because an
    // unsigned counter could never become negative to end the loop.
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Overwrites four bytes in place, lowest byte first. The length stays the same, so offsets taken
// from the undamaged file remain valid in the copy.
void SetU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

void SetU16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Gives each character a zero high byte, which is UTF-16 in little-endian order. This holds for
// ASCII input only.
std::string Utf16(std::string_view ascii) {
    std::string units;
    for (const char c : ascii) {
        units += c;
        units += '\0';
    }
    return units;
}

// Where the parts of the fixture's resource tree lie in the file, found by walking its
// known shape: root → type → name → language → data entry.
struct TreeMap {
    // The position of the PE signature. The 20-byte file header follows its 4 bytes, which puts
    // the optional header 24 bytes further on.
    std::size_t ntAt;
    std::size_t optionalAt;
    std::size_t rsrcFileAt;  // the file offset of the resource section
    // The address of the section once loaded. Data entries give such addresses, whereas
    // directories and names are given as offsets from the start of the section.
    std::uint32_t rsrcRva;

    std::size_t FileAt(std::uint32_t treeOffset) const { return rsrcFileAt + treeOffset; }
};

TreeMap MapTree(const std::string& dll) {
    TreeMap map{};
    // The 32-bit field at 0x3C of the DOS header holds the offset of the PE signature.
    map.ntAt = U32At(dll, 0x3C);
    map.optionalAt = map.ntAt + 24;
    // Only the low byte of the section count is read, which suffices for a count below 256.
    const std::size_t sections = static_cast<unsigned char>(dll[map.ntAt + 6]);
    const std::size_t optionalSize = static_cast<unsigned char>(dll[map.ntAt + 20]) |
                                     static_cast<unsigned char>(dll[map.ntAt + 21]) << 8;
    for (std::size_t i = 0; i < sections; ++i) {
        // Section headers of 40 bytes each follow the optional header, whose size differs between
        // the two image kinds and is therefore read from the file.
        const std::size_t at = map.optionalAt + optionalSize + i * 40;
        if (dll.compare(at, 5, ".rsrc") == 0) {
            // Within a section header, offset 12 holds the loaded address and offset 20 the
            // position of the data in the file.
            map.rsrcRva = U32At(dll, at + 12);
            map.rsrcFileAt = U32At(dll, at + 20);
        }
    }
    return map;
}

// The file offset of the entry of a directory (given by its tree offset) with that number,
// or with that name when `name` is not empty.
std::size_t EntryAt(const std::string& dll, const TreeMap& map, std::uint32_t directory,
                    std::uint16_t id, std::string_view name = {}) {
    const std::size_t at = map.FileAt(directory);
    // One 32-bit read covers two 16-bit counts: named entries in the low half, numbered ones in
    // the high half. A value of 0x00010002 means 2 + 1 = 3 entries.
    const std::size_t count = (U32At(dll, at + 12) & 0xFFFF) + (U32At(dll, at + 12) >> 16);
    for (std::size_t i = 0; i < count; ++i) {
        // A directory has a 16-byte header, followed by entries of 8 bytes: name or number first,
        // then the target.
        const std::size_t entry = at + 16 + i * 8;
        const std::uint32_t entryName = U32At(dll, entry);
        // The top bit marks an entry with a name, and the other 31 bits are the tree offset of its
        // text. That text starts with a 2-byte length, which the + 2 skips. The comparison is
        // exact, so the name must be given in the case in which it is stored.
        if (name.empty() ? entryName == id
                         : (entryName & 0x80000000u) != 0 &&
                               dll.compare(map.FileAt(entryName & 0x7FFFFFFF) + 2, name.size() * 2,
                                           Utf16(name)) == 0) {
            return entry;
        }
    }
    // Throwing stops the test here, before an offset that was never found could be used to damage
    // the wrong bytes.
    throw std::runtime_error("no such entry in the fixture");
}

// Drops the top bit, which tells a subdirectory from a data entry, and leaves the plain tree
// offset.
std::uint32_t Target(const std::string& dll, std::size_t entry) {
    return U32At(dll, entry + 4) & 0x7FFFFFFF;
}

// The file offsets of the steps to one resource of the fixture.
struct Path {
    std::size_t typeEntry;
    std::size_t nameEntry;
    std::size_t languageDirectory;
    std::size_t dataEntry;
};

// Takes resources with a non-empty name only: an empty one would make EntryAt look for number 0
// instead.
Path PathTo(const std::string& dll, const TreeMap& map, std::uint16_t type, std::string_view name) {
    Path path{};
    path.typeEntry = EntryAt(dll, map, 0, type);
    path.nameEntry = EntryAt(dll, map, Target(dll, path.typeEntry), 0, name);
    path.languageDirectory = map.FileAt(Target(dll, path.nameEntry));
    // Follows the first language entry, 16 bytes past the directory header, with its target 4
    // bytes in. The target of a data entry has no top bit to remove.
    path.dataEntry = map.FileAt(U32At(dll, path.languageDirectory + 16 + 4));
    return path;
}

class ResourceLibraryTest : public ::testing::TestWithParam<ImageKind> {
protected:
    const Fixture& fixture() const { return FixtureFor(GetParam()); }

    // Writes a damaged copy of the fixture and returns its path.
    fs::path Damaged(const std::string& bytes, const std::string& name) const {
        // Reusing a name overwrites the earlier copy, so each copy has to be opened before the
        // next one is written.
        const fs::path file = fixture().folder.path() / name;
        testing::WriteFile(file, bytes);
        return file;
    }
};

TEST_P(ResourceLibraryTest, FindsResourcesByTypeAndName) {
    const Fixture& f = fixture();
    struct Case {
        std::uint16_t type;
        ResourceName name;
        std::optional<std::string> expected;
    };
    // Names match whole and in any letter case, so "RADA" and "RADARS" find nothing. The number 7
    // and the text "7" are different names, and the same name under two types gives two different
    // resources.
    const std::vector<Case> cases = {
        {kBitmapResource, "RADAR", f.redDib},
        {kBitmapResource, "SPEED60", f.blueDib},
        {kBitmapResource, "speed60", f.blueDib},
        {kBitmapResource, "Speed60", f.blueDib},
        {kBitmapResource, std::uint16_t{7}, f.blueDib},
        {kRawDataResource, "RADAR", f.radarData},
        {kRawDataResource, "DANGER", f.dangerData},
        {kRawDataResource, "SPEED60", std::nullopt},
        {kBitmapResource, "DANGER", std::nullopt},
        {kBitmapResource, "RADA", std::nullopt},
        {kBitmapResource, "RADARS", std::nullopt},
        {kBitmapResource, "", std::nullopt},
        {kBitmapResource, "7", std::nullopt},
        {kBitmapResource, std::uint16_t{8}, std::nullopt},
        {3, "RADAR", std::nullopt},
        {kVersionResource, "RADAR", std::nullopt},
    };
    auto library = ResourceLibrary::Open(f.library);
    ASSERT_TRUE(library);
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.type) + "/" +
                                  (std::holds_alternative<std::string>(c.name)
                                       ? std::get<std::string>(c.name)
                                       : "#" + std::to_string(std::get<std::uint16_t>(c.name)));
        EXPECT_EQ(library->Find(c.type, c.name), c.expected) << label;
    }
    EXPECT_TRUE(library->Find(kVersionResource, std::uint16_t{1}));
}

TEST_P(ResourceLibraryTest, StoredNamesInAnyCaseAreFound) {
    // The resource compiler stores names upper-cased; other tools keep the case as written.
    std::string bytes = fixture().bytes;
    for (const auto& [stored, written] :
         {std::pair{"SPEED60", "Speed60"}, std::pair{"RADAR", "radar"}}) {
        std::size_t at = 0;
        // Old and new text have equal length, so nothing in the file moves. The search may resume
        // at the same position because the replaced text no longer matches.
        while ((at = bytes.find(Utf16(stored), at)) != std::string::npos) {
            bytes.replace(at, Utf16(written).size(), Utf16(written));
        }
    }
    // "DANGER" becomes the Cyrillic "ДАНГЕР", found by a request in code page 1251 in either
    // letter case.
    const std::string cyrillic("\x14\x04\x10\x04\x1D\x04\x13\x04\x15\x04\x20\x04", 12);
    bytes.replace(bytes.find(Utf16("DANGER")), cyrillic.size(), cyrillic);
    const fs::path file = Damaged(bytes, "lower.dll");
    EXPECT_EQ(FindIn(file, kRawDataResource, "\xC4\xC0\xCD\xC3\xC5\xD0"), fixture().dangerData);
    EXPECT_EQ(FindIn(file, kRawDataResource, "\xE4\xE0\xED\xE3\xE5\xF0"), fixture().dangerData);
    // The first five of the six letters: a prefix must not match in Cyrillic either.
    EXPECT_EQ(FindIn(file, kRawDataResource, "\xC4\xC0\xCD\xC3\xC5"), std::nullopt);
    EXPECT_EQ(FindIn(file, kRawDataResource, "DANGER"), std::nullopt);
    EXPECT_EQ(FindIn(file, kBitmapResource, "SPEED60"), fixture().blueDib);
    EXPECT_EQ(FindIn(file, kBitmapResource, "RADAR"), fixture().redDib);
    EXPECT_EQ(FindIn(file, kRawDataResource, "RADAR"), fixture().radarData);
    EXPECT_EQ(FindIn(file, kRawDataResource, "RADAX"), std::nullopt);
}

TEST_P(ResourceLibraryTest, TruncatedCopiesYieldWholeResourcesOrNothing) {
    const Fixture& f = fixture();
    const TreeMap map = MapTree(f.bytes);
    const Path radar = PathTo(f.bytes, map, kRawDataResource, "RADAR");
    // Turns the loaded address of the data into a file offset, then adds its size. With
    // illustrative numbers, address 0x1200 in a section loaded at 0x1000 and stored at 0x400 lies
    // at file offset 0x600.
    const std::size_t radarEnd =
        U32At(f.bytes, radar.dataEntry) - map.rsrcRva + map.rsrcFileAt + f.radarData.size();
    // The cuts on either side of the end of RADAR are listed by hand, because the steps of 61
    // bytes need not hit them.
    std::vector<std::size_t> lengths = {radarEnd - 1, radarEnd, f.bytes.size() - 1};
    for (std::size_t length = 0; length < f.bytes.size(); length += 61) {
        lengths.push_back(length);
    }
    for (const std::size_t length : lengths) {
        const fs::path file = Damaged(f.bytes.substr(0, length), "truncated.dll");
        for (const auto& [type, name, whole] :
             {std::tuple{kBitmapResource, "RADAR", f.redDib},
              std::tuple{kRawDataResource, "RADAR", f.radarData},
              std::tuple{kRawDataResource, "DANGER", f.dangerData}}) {
            const auto found = FindIn(file, type, name);
            // Either outcome is allowed here, since a cut may or may not reach the resource. A
            // shortened resource is not.
            EXPECT_TRUE(!found || *found == whole) << name << " cut at " << length;
        }
        if (length < radarEnd) {
            EXPECT_EQ(FindIn(file, kRawDataResource, "RADAR"), std::nullopt) << length;
        }
    }
    // A file that ends right after the data still yields it, even if the section was meant to be
    // longer.
    EXPECT_EQ(FindIn(Damaged(f.bytes.substr(0, radarEnd), "cut.dll"), kRawDataResource, "RADAR"),
              f.radarData);
}

TEST_P(ResourceLibraryTest, DamagedTreesYieldNothing) {
    const Fixture& f = fixture();
    const TreeMap map = MapTree(f.bytes);
    const Path radarIcon = PathTo(f.bytes, map, kBitmapResource, "RADAR");
    const Path radarSound = PathTo(f.bytes, map, kRawDataResource, "RADAR");
    const std::size_t root = map.FileAt(0);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::uint16_t type;
        ResourceName name;
    };
    // A target of 0x80000000 is a directory at tree offset 0, the root itself. The first case asks
    // for a name equal to the type number, so that the lookup succeeds once more in the root and
    // only the missing data entry can end it.
    const std::vector<Case> cases = {
        {"type directory points back at the root",
         [&](std::string& b) { SetU32(b, radarIcon.typeEntry + 4, 0x80000000u); }, kBitmapResource,
         std::uint16_t{kBitmapResource}},
        {"name directory points back at the root",
         [&](std::string& b) { SetU32(b, radarIcon.nameEntry + 4, 0x80000000u); }, kBitmapResource,
         "RADAR"},
        {"language directory points at itself",
         [&](std::string& b) {
             // Subtracting the start of the section turns the file offset back into a tree offset,
             // and the top bit marks it as a directory.
             SetU32(b, radarIcon.languageDirectory + 16 + 4,
                    0x80000000u |
                        static_cast<std::uint32_t>(radarIcon.languageDirectory - map.rsrcFileAt));
         },
         kBitmapResource, "RADAR"},
        {"name level holds data instead of a directory",
         [&](std::string& b) {
             // Copies the target of the first language entry, a data entry without the top bit,
             // one level up.
             SetU32(b, radarIcon.nameEntry + 4, U32At(b, radarIcon.languageDirectory + 20));
         },
         kBitmapResource, "RADAR"},
        {"data beyond every section",
         [&](std::string& b) { SetU32(b, radarSound.dataEntry, 0xFFFFFF00u); }, kRawDataResource,
         "RADAR"},
        {"huge data size",
         [&](std::string& b) { SetU32(b, radarSound.dataEntry + 4, 0xFFFFFFFFu); },
         kRawDataResource, "RADAR"},
        {"data runs past its section",
         [&](std::string& b) { SetU32(b, radarSound.dataEntry + 4, 0x100000u); }, kRawDataResource,
         "RADAR"},
        {"subdirectory far outside",
         [&](std::string& b) { SetU32(b, radarIcon.typeEntry + 4, 0xFFFFFFF0u); }, kBitmapResource,
         "RADAR"},
        {"name text far outside",
         [&](std::string& b) { SetU32(b, radarIcon.nameEntry, 0xFFFFFFFFu); }, kBitmapResource,
         "RADAR"},
        {"huge entry counts",
         [&](std::string& b) {
             // Claims 65535 named and 65535 numbered entries, about 1 MB at 8 bytes each. The real
             // entry is still in place, yet nothing may be found.
             SetU16(b, root + 12, 0xFFFF);
             SetU16(b, root + 14, 0xFFFF);
         },
         kRawDataResource, "RADAR"},
        {"empty language directory",
         [&](std::string& b) { SetU32(b, radarIcon.languageDirectory + 12, 0); }, kBitmapResource,
         "RADAR"},
        {"no resource data directory",
         [&](std::string& b) {
             // The magic number 0x020B marks PE32+, whose wider fields move the count of data
             // directories from offset 92 to 108. A count of 2 leaves out the resource directory,
             // which has index 2.
             const bool plus = static_cast<unsigned char>(b[map.optionalAt]) == 0x0B &&
                               b[map.optionalAt + 1] == 0x02;
             SetU32(b, map.optionalAt + (plus ? 108 : 92), 2);
         },
         kBitmapResource, "RADAR"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damages do not add up.
        std::string bytes = f.bytes;
        c.damage(bytes);
        EXPECT_EQ(FindIn(Damaged(bytes, "damaged.dll"), c.type, c.name), std::nullopt) << c.what;
    }
    // Damage to one resource leaves the others readable.
    std::string bytes = f.bytes;
    // Only the bitmap branch is broken, and the raw data branch beside it must still be reachable.
    SetU32(bytes, radarIcon.typeEntry + 4, 0x80000000u);
    EXPECT_EQ(FindIn(Damaged(bytes, "damaged.dll"), kRawDataResource, "RADAR"), f.radarData);
}

TEST_P(ResourceLibraryTest, DamagedHeadersAreNoLibrary) {
    const Fixture& f = fixture();
    const TreeMap map = MapTree(f.bytes);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Unlike damage inside the tree, these make Open itself fail. A header 2 bytes before the end
    // has no room for its 4-byte signature, 0x107 is neither 0x10B nor 0x20B, and 65535 section
    // headers would take 2.6 MB.
    const std::vector<Case> cases = {
        {"no MZ", [](std::string& b) { b[0] = 'Z'; }},
        {"new header beyond the file", [](std::string& b) { SetU32(b, 0x3C, 0xFFFFFFF0u); }},
        {"new header at the end",
         [](std::string& b) { SetU32(b, 0x3C, static_cast<std::uint32_t>(b.size() - 2)); }},
        {"no PE signature", [&](std::string& b) { b[map.ntAt + 1] = 'X'; }},
        {"unknown optional header", [&](std::string& b) { SetU16(b, map.optionalAt, 0x107); }},
        {"section table beyond the file", [&](std::string& b) { SetU16(b, map.ntAt + 6, 0xFFFF); }},
        {"optional header beyond the file",
         [&](std::string& b) { SetU16(b, map.ntAt + 20, 0xFFFF); }},
    };
    for (const Case& c : cases) {
        std::string bytes = f.bytes;
        c.damage(bytes);
        EXPECT_FALSE(ResourceLibrary::Open(Damaged(bytes, "header.dll"))) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(BothImageKinds, ResourceLibraryTest,
                         ::testing::Values(ImageKind::Pe32, ImageKind::Pe32Plus),
                         [](const auto& info) {
                             // The suffix appears in the test names, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return info.param == ImageKind::Pe32 ? "Pe32" : "Pe32Plus";
                         });

TEST(ResourceLibraryOpen, FilesThatAreNoLibrary) {
    testing::TempDir folder;
    testing::WriteFile(folder.path() / "text.dll", "This is not a library.\r\n");
    testing::WriteFile(folder.path() / "empty.dll", "");
    // The right first two bytes, but far too short to hold the header offset at 0x3C.
    testing::WriteFile(folder.path() / "mz.dll", "MZ");
    EXPECT_FALSE(ResourceLibrary::Open(folder.path() / "absent.dll"));
    EXPECT_FALSE(ResourceLibrary::Open(folder.path()));
    EXPECT_FALSE(ResourceLibrary::Open(folder.path() / "text.dll"));
    EXPECT_FALSE(ResourceLibrary::Open(folder.path() / "empty.dll"));
    EXPECT_FALSE(ResourceLibrary::Open(folder.path() / "mz.dll"));
    EXPECT_FALSE(ResourceLibrary::Open("/proc/self/exe"));  // this ELF test program
}

TEST(ResourceLibraryOpen, UnreadableFileIsNoLibrary) {
    // Root can read a file whatever its permission bits say, so the last expectation would fail
    // there.
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    const Fixture& f = FixtureFor(ImageKind::Pe32Plus);
    testing::TempDir folder;
    const fs::path file = folder.path() / "locked.dll";
    fs::copy_file(f.library, file);
    // Shows that the copy opens while it is readable, so the refusal below comes from the
    // permissions alone.
    ASSERT_TRUE(ResourceLibrary::Open(file));
    fs::permissions(file, fs::perms::none);
    EXPECT_FALSE(ResourceLibrary::Open(file));
}

}  // namespace
}  // namespace velotrap
