// velotrap-cli.exe as a Windows user runs it: wide command lines with Cyrillic names, program
// folders with Cyrillic names, files replaced in place, the same bytes and messages as on Linux.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/path_text.h"
#include "core/resources/resource_library.h"
#include "core/update/own_version.h"
#include "core/update/version.h"
#include "core/version.h"
#include "support/temp_dir.h"
#include "support/windows_process.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const fs::path kData = VELOTRAP_TEST_DATA;

// Each test gets its own copy of the program in a temporary folder, so the default output folder
// also belongs to that test alone.
class CliWindowsTest : public ::testing::Test {
protected:
    CliWindowsTest() {
        fs::create_directories(programDir);
        fs::copy_file(VELOTRAP_CLI, program);
    }

    // Takes paths, not narrow strings, so that names reach the command line as wide text. Plain
    // options such as "--quiet" convert to paths without change.
    testing::ProgramRun Run(const std::vector<fs::path>& arguments) {
        std::vector<std::wstring> words{program.wstring()};
        for (const auto& argument : arguments) {
            words.push_back(argument.wstring());
        }
        return testing::RunWindowsProgram(words, work.path());
    }

    // Names are compared first, then the contents of files that exist, so a missing file is
    // reported once and the others are still checked.
    void ExpectSameFiles(const fs::path& actual, const fs::path& expected) {
        EXPECT_EQ(FilesIn(actual), FilesIn(expected));
        for (const auto& name : FilesIn(expected)) {
            if (fs::exists(actual / name)) {
                EXPECT_EQ(ReadFile(actual / name), ReadFile(expected / name)) << name;
            }
        }
    }

    TempDir work;
    // A program folder with Cyrillic letters: the default output folder "csv" lies in it.
    fs::path programDir = work.path() / fs::path(u8"Программа");
    // Must stay below `programDir`, from which it is initialized.
    fs::path program = programDir / "velotrap-cli.exe";
    fs::path database = kData / "SpeedCam.txt";
};

TEST_F(CliWindowsTest, WritesTheSameBytesAsTheLinuxBuild) {
    // The reference folders are the ones the Linux tests use, so any difference in line ends or
    // encoding shows here.
    const std::pair<const char*, const char*> modes[] = {{"translit", "expected-translit"},
                                                         {"russian", "expected-russian"}};
    for (const auto& [mode, expected] : modes) {
        const fs::path out = work / mode;
        const auto result = Run({"--quiet", "--comment", mode, "--out", out, database});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        ExpectSameFiles(out, kData / expected);
    }
}

TEST_F(CliWindowsTest, TakesCyrillicNamesFromTheCommandLine) {
    // The u8 literals are read as UTF-8 whatever the system's code page. Cyrillic occurs in the
    // input folder and file, the output folder and the rejected file, each of which the program
    // opens by another route.
    const fs::path folder = work.path() / fs::path(u8"Базы данных");
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(u8"Камеры.txt");
    fs::copy_file(database, copy);
    const fs::path out = work.path() / fs::path(u8"Вывод");
    const fs::path rejected = folder / fs::path(u8"Отказ.txt");
    const auto result = Run({"--quiet", "--out", out, "--rejected", rejected, copy});
    EXPECT_EQ(result.status, 0) << result.err;
    ExpectSameFiles(out, kData / "expected-translit");
    EXPECT_TRUE(fs::is_regular_file(rejected));
}

TEST_F(CliWindowsTest, ReplacesTheFilesOfAnEarlierRun) {
    const fs::path out = work / "out";
    const fs::path rejected = work / "rejected.txt";
    // The old text is longer than the new, so overwriting it without cutting the file would leave
    // a piece of it at the end.
    WriteFile(rejected, "an older file, longer than the rejected lines are");
    // The second pass finds the output of the first in place and must replace it.
    for (int run = 0; run < 2; ++run) {
        const auto result = Run({"--quiet", "--out", out, "--rejected", rejected, database});
        EXPECT_EQ(result.status, 0) << "run " << run << ": " << result.err;
        ExpectSameFiles(out, kData / "expected-translit");
    }
    const std::string lines = ReadFile(rejected);
    EXPECT_EQ(lines.find("older"), std::string::npos);
    EXPECT_NE(lines.find("\r\n"), std::string::npos);
    // A doubled carriage return would mean that the file was written in text mode, which turns the
    // line feed of "\r\n" into another "\r\n".
    EXPECT_EQ(lines.find("\r\r"), std::string::npos);
    EXPECT_EQ(FilesIn(work.path()).count("rejected.txt"), 1u);
    // The temporary files used for replacing must be gone from the folder of the rejected lines.
    for (const auto& name : FilesIn(work.path())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

TEST_F(CliWindowsTest, ClearsTheFolderCsvBesideTheProgram) {
    const fs::path csv = programDir / "csv";
    fs::create_directories(csv);
    // In the default folder even notes.txt goes, though an export does not write that name.
    WriteFile(csv / "stale.csv", "from an earlier export");
    WriteFile(csv / "notes.txt", "every file goes");
    const auto result = Run({"--quiet", "--comment", "translit", database});
    EXPECT_EQ(result.status, 0) << result.err;
    ExpectSameFiles(csv, kData / "expected-translit");
}

TEST_F(CliWindowsTest, BadInputGetsTheLinuxMessages) {
    const fs::path missing = work.path() / fs::path(u8"нет.txt");
    const auto notThere = Run({missing});
    EXPECT_EQ(notThere.status, 1);
    // The expected text is built with PathToUtf8 because path::string() on Windows converts to the
    // system's narrow encoding, which need not hold these letters.
    EXPECT_EQ(notThere.err,
              "Cannot open file \"" + PathToUtf8(missing) + "\". No such file or directory.\n");
    // A folder given as the database must be named as one, not reported as missing.
    const auto folder = Run({work.path()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err,
              "Cannot open file \"" + PathToUtf8(work.path()) + "\". Is a directory.\n");
    const fs::path refused = work / "db.txt";
    WriteFile(refused, "A,B,C\r\n1,1,2,1,60,0,0//x\r\n");
    const auto header = Run({"--quiet", "--out", work / "out", refused});
    EXPECT_EQ(header.status, 1);
    EXPECT_EQ(header.err, "Incorrect file SpeedCam.txt!\n");
    const auto usage = Run({"--comment", "english", database});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err,
              "velotrap-cli: --comment takes russian or translit, not 'english'\n"
              "Try 'velotrap-cli --help'.\n");
    // This comes last because the file blocks the default output folder for any run after it.
    WriteFile(programDir / "csv", "a file in the way");
    const auto blocked = Run({"--quiet", database});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "I/O error 17.\n");
}

TEST_F(CliWindowsTest, CarriesItsVersionRecord) {
    // The program file is opened as a resource library, so the record is read from the image
    // without running it.
    auto image = ResourceLibrary::Open(program);
    ASSERT_TRUE(image);
    const auto record = image->Find(kVersionResource, std::uint16_t{1});
    ASSERT_TRUE(record);
    // Each ASSERT guards the dereference after it. The version stored in the file and the one
    // printed by --version must both equal kVersionText.
    const auto version = FixedFileVersion(*record);
    ASSERT_TRUE(version);
    EXPECT_EQ(VersionText(*version), kVersionText);
    const auto result = Run({"--version"});
    EXPECT_EQ(result.out, "velotrap-cli " + std::string(kVersionText) + "\n");
}

}  // namespace
}  // namespace velotrap
