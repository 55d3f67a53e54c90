// The icons.dll and sound.dll that the build puts into the program's folder.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/export/export.h"
#include "core/export/icon_sound.h"
#include "core/resources/dib.h"
#include "core/resources/resource_library.h"
#include "icon_sound_fixture.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// The twenty resource names, ten of them speeds, under which both libraries are searched. The last
// test also takes the number of exported pictures and sounds from this list, so a new name needs
// an icon, a sound and a line in the test data.
const std::vector<std::string> kNames = {
    "RADAR",    "REDLIGHT", "REDLIGHTONLY", "SECTION",   "MOBILE",    "SPEED5",  "SPEED10",
    "SPEED20",  "SPEED40",  "SPEED50",      "SPEED60",   "SPEED70",   "SPEED80", "SPEED90",
    "SPEED110", "HUMP",     "BADROAD",      "DIRECTION", "CROSSROAD", "DANGER"};

fs::path ProgramLibrary(const char* name) {
    const fs::path library = fs::path(VELOTRAP_PROGRAM_DIR) / name;
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing library is
    // recorded here and the path is returned all the same. The callers stop at their own check
    // once the library fails to open.
    EXPECT_TRUE(fs::exists(library)) << library
                                     << " is not built: its artwork or a tool is "
                                        "missing (see the build's warnings)";
    return library;
}

TEST(DefaultLibraries, HoldEveryNameOnMagenta) {
    auto icons = ResourceLibrary::Open(ProgramLibrary(kIconLibraryName));
    auto sounds = ResourceLibrary::Open(ProgramLibrary(kSoundLibraryName));
    ASSERT_TRUE(icons && sounds);
    for (const std::string& name : kNames) {
        const auto dib = icons->Find(kBitmapResource, name);
        ASSERT_TRUE(dib) << name;
        const auto image = DecodeDib(*dib);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 24u) << name;
        EXPECT_EQ(image->height, 24u) << name;
        const Rgb magenta{255, 0, 255};
        // Two opposite corners stand for the background: the drawing has to leave both in the
        // magenta that the count below treats as not drawn.
        EXPECT_EQ(image->At(0, 0), magenta) << name;
        EXPECT_EQ(image->At(23, 23), magenta) << name;
        const auto drawn = std::count_if(image->pixels.begin(), image->pixels.end(),
                                         [&](const Rgb& pixel) { return pixel != magenta; });
        // 24 * 24 / 8 is 72, so at least 73 of the 576 pixels must differ from the background.
        // This catches an icon that decodes well but is blank.
        EXPECT_GT(drawn, 24 * 24 / 8) << name << ": hardly anything drawn";

        const auto wave = sounds->Find(kRawDataResource, name);
        ASSERT_TRUE(wave) << name;
        // A plain PCM WAV header takes 44 bytes, so a longer resource has something after it. The
        // size is asserted first because substr throws when it starts past the end.
        ASSERT_GT(wave->size(), 44u) << name;
        EXPECT_EQ(wave->substr(0, 4), "RIFF") << name;
        EXPECT_EQ(wave->substr(8, 4), "WAVE") << name;
    }
    // "SPEED" is only the beginning of names such as SPEED5, so a lookup that accepted a prefix
    // would fail here.
    EXPECT_FALSE(icons->Find(kBitmapResource, "SPEED"));
    EXPECT_FALSE(sounds->Find(kRawDataResource, "SPEED"));
}

TEST(DefaultLibraries, ReadAsAnotherResourceToolReadsThem) {
    struct Library {
        const char* file;
        std::uint16_t type;
    };
    for (const Library& library : {Library{kIconLibraryName, kBitmapResource},
                                   Library{kSoundLibraryName, kRawDataResource}}) {
        const fs::path path = ProgramLibrary(library.file);
        auto opened = ResourceLibrary::Open(path);
        ASSERT_TRUE(opened) << library.file;
        for (const std::string& name : kNames) {
            // With --raw the tool hands out the stored bytes without turning them into a picture
            // file, which makes them comparable with what Find returns.
            const auto extracted = testing::RunProgram({"wrestool", "-x", "--raw",
                                                        "--type=" + std::to_string(library.type),
                                                        "--name=" + name, path.string()});
            ASSERT_EQ(extracted.status, 0) << library.file << " " << name;
            EXPECT_EQ(opened->Find(library.type, name), extracted.out)
                << library.file << " " << name;
        }
    }
}

TEST(DefaultLibraries, ExportedFilesOpenInAViewerAndAPlayer) {
    testing::TempDir program;
    WorkingState state(program.path());
    // The data has to yield a camera for every category and speed, or the counts at the end fall
    // short of the list of names.
    ASSERT_EQ(state.Load(test::IconSoundData("every_category.txt"), LoadHooks{}),
              LoadOutcome::Loaded);
    ExportChoice choice;
    choice.ticked.fill(true);
    choice.withIcons = true;
    choice.withSound = true;
    const fs::path out = program.path() / "csv";
    WriteExport(state, out, FolderPreparation::ClearAllFiles, choice,
                test::CsvSavers(VELOTRAP_PROGRAM_DIR));
    std::size_t pictures = 0;
    std::size_t sounds = 0;
    for (const std::string& name : testing::FilesIn(out)) {
        const fs::path file = out / name;
        if (file.extension() == ".bmp") {
            ++pictures;
            const auto identified = test::IdentifyPicture(file);
            EXPECT_EQ(identified.status, 0) << name << ": " << identified.out;
            EXPECT_EQ(identified.out, "BMP3 24 24 8") << name;
            // An 8-bit BMP starts with a 14-byte file header, a 40-byte info header and 256
            // palette entries of 4 bytes, 1078 bytes in all. Rows of 24 pixels are already a
            // multiple of four and need no padding, so 576 bytes follow and the file has 1654.
            EXPECT_EQ(fs::file_size(file), 1078u + 24 * 24) << name;
        } else if (file.extension() == ".wav") {
            ++sounds;
            const auto inspected = test::InspectSound(file);
            EXPECT_EQ(inspected.status, 0) << name << ": " << inspected.out;
            EXPECT_EQ(inspected.out, "16000\n1\n16\n") << name;
        }
    }
    // The loop checks just the files it meets, so these totals are what reveals a missing picture
    // or sound.
    EXPECT_EQ(pictures, kNames.size());
    EXPECT_EQ(sounds, kNames.size());
}

}  // namespace
}  // namespace velotrap
