// velotrap-cli --icons --sound, run as a user runs it.

#include <gtest/gtest.h>

#include "core/export/icon_sound_fixture.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// The program's messages, standard error included, in `out`.
testing::ChildRun RunCli(std::vector<std::string> arguments) {
    // The program and --quiet go in front and the database goes last, so a test passes only
    // options, and the last of them must have its value. With --quiet a successful run prints
    // nothing, which the tests check through run.out.
    arguments.insert(arguments.begin(), {VELOTRAP_CLI, "--quiet"});
    arguments.push_back(test::IconSoundData("cameras.txt").string());
    return testing::RunProgram(arguments, {.mergeErrors = true});
}

TEST(CliIconsAndSounds, DefaultLibrariesBesideTheProgram) {
    testing::TempDir out;
    const auto run = RunCli({"--icons", "--sound", "--out", out.path().string()});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    // The whole set is compared, so an extra file in the folder fails the test as surely as a
    // missing one. Each category found in cameras.txt gives a table, a picture and a sound under
    // one transliterated name; the apostrophe in opasnost' stands for the soft sign.
    const std::set<std::string> expected = {"radar.csv",
                                            "radar.bmp",
                                            "radar.wav",
                                            "skorostnoy_rezhim60.csv",
                                            "skorostnoy_rezhim60.bmp",
                                            "skorostnoy_rezhim60.wav",
                                            "skorostnoy_rezhim110.csv",
                                            "skorostnoy_rezhim110.bmp",
                                            "skorostnoy_rezhim110.wav",
                                            "lezhachiy_politseyskiy.csv",
                                            "lezhachiy_politseyskiy.bmp",
                                            "lezhachiy_politseyskiy.wav",
                                            "opasnost'.csv",
                                            "opasnost'.bmp",
                                            "opasnost'.wav"};
    EXPECT_EQ(testing::FilesIn(out.path()), expected);
    for (const std::string& name : expected) {
        const fs::path file = out.path() / name;
        if (file.extension() == ".bmp") {
            const auto identified = test::IdentifyPicture(file);
            EXPECT_EQ(identified.out, "BMP3 24 24 8") << name;
        } else if (file.extension() == ".wav") {
            const auto inspected = test::InspectSound(file);
            EXPECT_EQ(inspected.out, "16000\n1\n16\n") << name;
        }
    }
}

TEST(CliIconsAndSounds, LibrariesOfAnotherFolder) {
    testing::TempDir out;
    const std::string outFolder = out.path().string();

    auto run =
        RunCli({"--sound", "--resources", test::Libraries().complete.string(), "--out", outFolder});
    ASSERT_EQ(run.status, 0) << run.out;
    // Equal bytes show that the sound came from the folder given with --resources.
    EXPECT_EQ(testing::ReadFile(out.path() / "opasnost'.wav"), test::FixtureSounds().at("DANGER"));

    run = RunCli({"--icons", "--sound", "--resources", test::Libraries().lacking.string(), "--out",
                  outFolder});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Resource SPEED110 not found.\n");
    // The picture of this category is already in place when its sound turns out to be absent, so a
    // failure here leaves a partial export behind.
    EXPECT_TRUE(fs::exists(out.path() / "skorostnoy_rezhim110.bmp"));
    EXPECT_FALSE(fs::exists(out.path() / "skorostnoy_rezhim110.wav"));
    // The first run wrote this table into the same folder. Its absence shows that the second run
    // removed the earlier output before it stopped at SPEED110.
    EXPECT_FALSE(fs::exists(out.path() / "opasnost'.csv"));

    testing::TempDir empty;
    // Only --icons is asked for, so the message names icons.dll alone. This check comes before any
    // clearing: the picture left by the second run must still be there afterwards.
    run = RunCli({"--icons", "--resources", empty.path().string(), "--out", outFolder});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, (empty.path() / "icons.dll").string() + " not found.\n");
    EXPECT_TRUE(fs::exists(out.path() / "skorostnoy_rezhim110.bmp")) << "the folder was touched";
}

}  // namespace
}  // namespace velotrap
