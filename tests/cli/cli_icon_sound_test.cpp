// velotrap-cli --icons --sound, run as a user runs it.

#include <gtest/gtest.h>

#include "icon_sound_fixture.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using test::ShellQuoted;

test::CommandResult RunCli(const std::string& arguments) {
    const fs::path cli = fs::path(VELOTRAP_PROGRAM_DIR) / "velotrap-cli";
    return test::RunCommand(ShellQuoted(cli.string()) + " --quiet " + arguments + " 2>&1");
}

TEST(CliIconsAndSounds, DefaultLibrariesBesideTheProgram) {
    testing::TempDir out;
    const auto run = RunCli("--icons --sound --out " + ShellQuoted(out.path().string()) + " " +
                            ShellQuoted(test::IconSoundData("cameras.txt").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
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
    EXPECT_EQ(test::Listing(out.path()), expected);
    for (const std::string& name : expected) {
        const fs::path file = out.path() / name;
        if (file.extension() == ".bmp") {
            const auto identified = test::IdentifyPicture(file);
            EXPECT_EQ(identified.output, "BMP3 24 24 8") << name;
        } else if (file.extension() == ".wav") {
            const auto inspected = test::InspectSound(file);
            EXPECT_EQ(inspected.output, "16000\n1\n16\n") << name;
        }
    }
}

TEST(CliIconsAndSounds, LibrariesOfAnotherFolder) {
    testing::TempDir out;
    const std::string database = ShellQuoted(test::IconSoundData("cameras.txt").string());
    const std::string outFolder = " --out " + ShellQuoted(out.path().string()) + " ";

    auto run = RunCli("--sound --resources " + ShellQuoted(test::Libraries().complete.string()) +
                      outFolder + database);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(testing::ReadFile(out.path() / "opasnost'.wav"), test::FixtureSounds().at("DANGER"));

    run = RunCli("--icons --sound --resources " + ShellQuoted(test::Libraries().lacking.string()) +
                 outFolder + database);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Resource SPEED110 not found.\n");
    EXPECT_TRUE(fs::exists(out.path() / "skorostnoy_rezhim110.bmp"));
    EXPECT_FALSE(fs::exists(out.path() / "skorostnoy_rezhim110.wav"));
    EXPECT_FALSE(fs::exists(out.path() / "opasnost'.csv"));

    testing::TempDir empty;
    run =
        RunCli("--icons --resources " + ShellQuoted(empty.path().string()) + outFolder + database);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, (empty.path() / "icons.dll").string() + " not found.\n");
    EXPECT_TRUE(fs::exists(out.path() / "skorostnoy_rezhim110.bmp")) << "the folder was touched";
}

}  // namespace
}  // namespace velotrap
