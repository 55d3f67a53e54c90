/*
 * Tests SaveIcon and SaveSound by themselves, then WriteExport with the two as its savers. The
 * libraries come from Libraries(), which builds them once and shares them, while each test writes
 * into a temporary folder of its own. The tests pin down a difference between the two savers: a
 * missing bitmap is passed over, but a missing sound throws Error and ends an export. Saved files
 * are compared byte for byte with ExpectedIcon or FixtureSounds, and folder listings show that
 * nothing else was left there.
 */
#include "core/export/icon_sound.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/export/export.h"
#include "core/text/strings.h"
#include "icon_sound_fixture.h"
#include "support/child_process.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using test::CsvSavers;
using test::Libraries;
using testing::FilesIn;

// The iterator holds a descriptor of its own while it reads the folder, and that one is counted
// too. It adds the same to each call, so two counts can be compared, but one count alone is not
// the number of files the tests hold open.
std::size_t OpenFileCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST(SaveIcon, EveryDepthBecomesAnEightBitHalftoneBmp) {
    testing::TempDir out;
    const fs::path icons = Libraries().complete / kIconLibraryName;
    for (const test::FixtureIcon& icon : test::FixtureIcons()) {
        // The whole file name serves as the base name, so the icon of depth1.bmp is saved as
        // depth1.bmp.bmp.
        SaveIcon(icons, out.path(), icon.resourceName, icon.file);
        EXPECT_EQ(testing::ReadFile(out.path() / (icon.file + ".bmp")),
                  test::ExpectedIcon(icon.width, icon.indexes))
            << icon.resourceName;
    }
}

TEST(SaveIcon, LowerCasesOnlyLatinLettersOfTheBaseNameAndReplacesAFile) {
    testing::TempDir out;
    const fs::path icons = Libraries().complete / kIconLibraryName;
    // The old file is longer than the icon that replaces it, 5000 bytes against 1078 + 20 * 2 =
    // 1118, so any tail left over from it would fail the comparison below.
    testing::WriteFile(out.path() / "radar_\xC0z'.bmp", std::string(5000, 'x'));
    // The byte 0xC0 is a capital letter in Windows-1251 but not a Latin one, so it must come
    // through unchanged; only the R and the Z turn to lower case. The Z also ends the hex escape,
    // because it is no hex digit.
    SaveIcon(icons, out.path(), "RADAR", "Radar_\xC0Z'");
    EXPECT_EQ(FilesIn(out.path()), std::set<std::string>{"radar_\xC0z'.bmp"});
    EXPECT_EQ(testing::ReadFile(out.path() / "radar_\xC0z'.bmp"),
              test::ExpectedIcon(17, test::FixtureIcons()[0].indexes));
}

TEST(SaveIcon, NothingWithoutLibraryOrBitmap) {
    testing::TempDir out;
    testing::WriteFile(out.path() / "text.dll", "not a library");
    const fs::path icons = Libraries().complete / kIconLibraryName;
    SaveIcon(icons, out.path(), "DANGER", "missing");  // no such bitmap
    SaveIcon(icons, out.path(), "BROKEN", "broken");   // a form the decoder does not read
    SaveIcon(icons, out.path(), "RADAR", "radar");     // ... and one that is fine
    // This library opens and has a RADAR, but as a sound: a matching name must not be enough to
    // save a bitmap.
    SaveIcon(Libraries().complete / kSoundLibraryName, out.path(), "RADAR", "sound");
    SaveIcon(out.path() / "absent.dll", out.path(), "RADAR", "absent");
    SaveIcon(out.path() / "text.dll", out.path(), "RADAR", "text");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(FilesIn(out.path()), (std::set<std::string>{"radar.bmp", "text.dll"}));
}

TEST(SaveSound, CopiesTheBytesUnchanged) {
    testing::TempDir out;
    const fs::path sounds = Libraries().complete / kSoundLibraryName;
    for (const auto& [name, bytes] : test::FixtureSounds()) {
        // Among these sounds are a lone zero byte and one with zeros inside, which a copy that
        // stops at the first zero would cut short. SPEED60 has 8 + 1001 = 1009 bytes, so padding
        // to an even length would show as well.
        SaveSound(sounds, out.path(), name, "Sound_" + name);
        const std::string written =
            testing::ReadFile(out.path() / ("sound_" + LowerAscii(name) + ".wav"));
        EXPECT_EQ(written.size(), bytes.size()) << name;
        EXPECT_EQ(written, bytes) << name;
    }
}

TEST(SaveSound, AMissingSoundFailsAndWritesNothing) {
    testing::TempDir out;
    const fs::path sounds = Libraries().lacking / kSoundLibraryName;
    try {
        SaveSound(sounds, out.path(), "SPEED110", "skorostnoy_rezhim110");
        // FAIL is reached only when SaveSound returns normally, and it leaves the test at once.
        // The handler takes Error alone, so an exception of another type would fail the test too.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Resource SPEED110 not found");
        // The message itself has no full stop; ErrorBoxText adds it.
        EXPECT_EQ(ErrorBoxText(error.what()), "Resource SPEED110 not found.");
    }
    // A library that cannot be opened is passed over in silence.
    SaveSound(out.path() / "absent.dll", out.path(), "RADAR", "radar");
    testing::WriteFile(out.path() / "text.dll", "not a library");
    SaveSound(out.path() / "text.dll", out.path(), "RADAR", "radar");
    EXPECT_EQ(FilesIn(out.path()), std::set<std::string>{"text.dll"});
}

TEST(IconAndSound, FilesThatCannotBeCreatedFailAsCsvFilesDo) {
    testing::TempDir out;
    const fs::path missing = out.path() / "no such folder";
    const auto& libraries = Libraries().complete;
    EXPECT_THROW(
        {
            try {
                SaveIcon(libraries / kIconLibraryName, missing, "RADAR", "radar");
            } catch (const Error& error) {
                EXPECT_EQ(std::string(error.what()), "Cannot create file \"" +
                                                         (missing / "radar.bmp").string() +
                                                         "\". No such file or directory");
                // The handler has checked the message, but EXPECT_THROW must still see the error
                // leave the block. Without this rethrow it would report that nothing was thrown.
                throw;
            }
        },
        Error);
    EXPECT_THROW(SaveSound(libraries / kSoundLibraryName, missing, "RADAR", "radar"), Error);
    // Writes that fail part-way, as on a full disk, leave no part of a file.
    const auto full = testing::RunInChild([&] {
        testing::LimitFileSize(16);
        std::string results;
        // The two functions share a signature and the two names a type, which lets the pairs stand
        // in one braced list. SPEED60 is in both libraries and far above the limit either way:
        // 1078 + 4 * 3 = 1090 bytes as an icon, 1009 as a sound.
        for (const auto& [save, library] :
             {std::pair{&SaveIcon, kIconLibraryName}, std::pair{&SaveSound, kSoundLibraryName}}) {
            try {
                save(libraries / library, out.path(), "SPEED60", "radar");
                results += "written;";
            } catch (const Error& error) {
                results += std::string(error.what()) + ";";
            }
        }
        return results;
    });
    EXPECT_EQ(full, "Stream write error;Stream write error;");
    // The child wrote into this process's folder, so a partial radar.bmp or radar.wav would be
    // seen here.
    EXPECT_TRUE(fs::is_empty(out.path()));
}

// Links planted under the names of icons and sounds are replaced, never written through.
TEST(IconAndSound, ReplaceLinksInTheFolder) {
    testing::TempDir out;
    const auto& libraries = Libraries().complete;
    testing::WriteFile(out.path() / "precious.txt", "precious");
    fs::create_symlink(out.path() / "precious.txt", out.path() / "radar.bmp");
    fs::create_symlink(out.path() / "precious.txt", out.path() / "radar.wav");
    SaveIcon(libraries / kIconLibraryName, out.path(), "RADAR", "radar");
    SaveSound(libraries / kSoundLibraryName, out.path(), "RADAR", "radar");
    EXPECT_EQ(testing::ReadFile(out.path() / "precious.txt"), "precious");
    // Reading through a link that had stayed would follow it to its target, so the entries
    // themselves are checked before their contents.
    EXPECT_FALSE(fs::is_symlink(out.path() / "radar.bmp"));
    EXPECT_FALSE(fs::is_symlink(out.path() / "radar.wav"));
    EXPECT_EQ(testing::ReadFile(out.path() / "radar.bmp"),
              test::ExpectedIcon(17, test::FixtureIcons()[0].indexes));
    EXPECT_EQ(testing::ReadFile(out.path() / "radar.wav"), test::FixtureSounds().at("RADAR"));
}

TEST(IconAndSound, TheLibraryIsClosedOnEveryPath) {
    testing::TempDir out;
    const auto& libraries = Libraries().lacking;
    const fs::path icons = libraries / kIconLibraryName;
    const fs::path sounds = libraries / kSoundLibraryName;
    // Libraries() has already run above, so files opened while the fixture is built fall outside
    // the comparison. For icons and sounds alike, the calls below cover a success, a missing
    // resource and a file that cannot be created.
    const std::size_t before = OpenFileCount();
    SaveIcon(icons, out.path(), "RADAR", "radar");
    SaveIcon(icons, out.path(), "DANGER", "danger");
    SaveSound(sounds, out.path(), "RADAR", "radar");
    EXPECT_THROW(SaveSound(sounds, out.path(), "SPEED110", "speed"), Error);
    EXPECT_THROW(SaveIcon(icons, out.path() / "absent", "RADAR", "radar"), Error);
    EXPECT_THROW(SaveSound(sounds, out.path() / "absent", "RADAR", "radar"), Error);
    EXPECT_EQ(OpenFileCount(), before);
}

// Loads the fixture database into a working state.
WorkingState LoadedState(const fs::path& programFolder, const char* database) {
    WorkingState state(programFolder);
    // The ASSERT macros return without a value, so they cannot be used in a function that returns
    // a state. After a failed load the test is marked as failed but still goes on with the state.
    EXPECT_EQ(state.Load(test::IconSoundData(database), LoadHooks{}), LoadOutcome::Loaded);
    return state;
}

ExportChoice Everything() {
    ExportChoice choice;
    choice.ticked.fill(true);
    choice.withIcons = true;
    choice.withSound = true;
    return choice;
}

TEST(ExportWithIconsAndSounds, WritesInOrderAndGoesOnWithoutABitmap) {
    testing::TempDir program;
    const WorkingState state = LoadedState(program.path(), "cameras.txt");
    const fs::path out = program.path() / "csv";
    // Each call of a saver notes the files that appeared before it, then its name, then the
    // files it wrote.
    std::vector<std::string> log;
    std::set<std::string> seen;
    const auto catchUp = [&] {
        // FilesIn gives the names sorted, so files that appeared since the last look are logged by
        // name and not by time of writing. A name enters the log once; writing the same file again
        // would not show.
        for (const std::string& name : FilesIn(out)) {
            if (seen.insert(name).second) {
                log.push_back(name);
            }
        }
    };
    const IconSoundSavers real = CsvSavers(Libraries().complete);
    const auto noting = [&](const char* kind, const ResourceSaver& saver) {
        // The kind and the saver are copied because they are parameters of noting, which has
        // returned by the time the export calls this closure. The log and catchUp belong to the
        // test and outlive the export, so references to them will do.
        return [&, kind, saver](const fs::path& folder, const std::string& name,
                                const std::string& baseName) {
            catchUp();
            log.push_back(std::string(kind) + " " + name);
            saver(folder, name, baseName);
            catchUp();
        };
    };
    WriteExport(state, out, FolderPreparation::ClearAllFiles, Everything(),
                {noting("icon", real.saveIcon), noting("sound", real.saveSound)});
    // A file written after the last saver call would be added to the log here and fail the
    // comparison.
    catchUp();
    // The two speed categories get their icon and sound straight after their own CSV file. The
    // others wait until the last CSV file is written, then get their icons one after another, and
    // then their sounds.
    const std::vector<std::string> expected = {
        "radar.csv",
        "skorostnoy_rezhim60.csv",
        "icon SPEED60",
        "skorostnoy_rezhim60.bmp",
        "sound SPEED60",
        "skorostnoy_rezhim60.wav",
        "skorostnoy_rezhim110.csv",
        "icon SPEED110",
        "skorostnoy_rezhim110.bmp",
        "sound SPEED110",
        "skorostnoy_rezhim110.wav",
        "lezhachiy_politseyskiy.csv",
        "opasnost'.csv",
        "icon RADAR",
        "radar.bmp",
        "icon HUMP",
        "lezhachiy_politseyskiy.bmp",
        "icon DANGER",  // the fixture has no such bitmap: no file, and the export goes on
        "sound RADAR",
        "radar.wav",
        "sound HUMP",
        "lezhachiy_politseyskiy.wav",
        "sound DANGER",
        "opasnost'.wav",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(testing::ReadFile(out / "skorostnoy_rezhim60.wav"),
              test::FixtureSounds().at("SPEED60"));
    EXPECT_EQ(testing::ReadFile(out / "radar.bmp"),
              test::ExpectedIcon(17, test::FixtureIcons()[0].indexes));
}

TEST(ExportWithIconsAndSounds, AMissingSoundEndsTheExport) {
    testing::TempDir program;
    const WorkingState state = LoadedState(program.path(), "cameras.txt");
    const fs::path out = program.path() / "csv";
    try {
        WriteExport(state, out, FolderPreparation::ClearAllFiles, Everything(),
                    CsvSavers(Libraries().lacking));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(ErrorBoxText(error.what()), "Resource SPEED110 not found.");
    }
    // What was written before the error stays in the folder. SPEED110 already has its CSV file and
    // icon, but the later CSV files and the icon of RADAR, which come after its sound, are never
    // reached.
    EXPECT_EQ(FilesIn(out),
              (std::set<std::string>{"radar.csv", "skorostnoy_rezhim60.csv",
                                     "skorostnoy_rezhim60.bmp", "skorostnoy_rezhim60.wav",
                                     "skorostnoy_rezhim110.csv", "skorostnoy_rezhim110.bmp"}));
}

TEST(ExportWithIconsAndSounds, OnlyTheTickedOptions) {
    testing::TempDir program;
    const WorkingState state = LoadedState(program.path(), "cameras.txt");
    const fs::path out = program.path() / "csv";
    ExportChoice choice = Everything();
    choice.withSound = false;
    choice.ticked[0] = false;
    // The library without SPEED110 does no harm here, since no sound is asked for. Unticking the
    // first category drops both radar.csv and radar.bmp, while opasnost' has a CSV file alone
    // because the fixture has no DANGER bitmap.
    WriteExport(state, out, FolderPreparation::ClearAllFiles, choice,
                CsvSavers(Libraries().lacking));
    EXPECT_EQ(FilesIn(out),
              (std::set<std::string>{"skorostnoy_rezhim60.csv", "skorostnoy_rezhim60.bmp",
                                     "skorostnoy_rezhim110.csv", "skorostnoy_rezhim110.bmp",
                                     "lezhachiy_politseyskiy.csv", "lezhachiy_politseyskiy.bmp",
                                     "opasnost'.csv"}));
}

}  // namespace
}  // namespace velotrap
