// velotrap-cli on the same database saved as code page 1251 and as UTF-8 writes the same bytes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text/cp1251.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const fs::path kData = VELOTRAP_TEST_DATA;

class CliEncodingTest : public ::testing::Test {
protected:
    // What the program says, standard error included, in `out`.
    testing::ChildRun Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VELOTRAP_CLI);
        return testing::RunProgram(arguments, {.mergeErrors = true});
    }

    // The files an export of `database` writes, by name.
    std::map<std::string, std::string> Export(const fs::path& database, const std::string& comment,
                                              const std::string& encoding = "auto") {
        const fs::path out = work / ("out-" + std::to_string(++runs));
        const auto run = Run({"--quiet", "--comment", comment, "--encoding", encoding, "--out",
                              out.string(), database.string()});
        EXPECT_EQ(run.status, 0) << run.out;
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(out)) {
            files[entry.path().filename().string()] = ReadFile(entry.path());
        }
        return files;
    }

    TempDir work;
    int runs = 0;
};

TEST_F(CliEncodingTest, Utf8CopiesOfADatabaseGiveTheSameFiles) {
    const fs::path cp1251 = kData / "SpeedCam.txt";
    const std::string utf8 = Cp1251ToUtf8(ReadFile(cp1251));
    ASSERT_NE(utf8, ReadFile(cp1251)) << "the fixture holds Cyrillic text";
    WriteFile(work / "utf8.txt", utf8);
    WriteFile(work / "utf8-bom.txt", "\xEF\xBB\xBF" + utf8);

    for (const std::string comment : {"russian", "translit"}) {
        const auto expected = Export(cp1251, comment);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Export(work / "utf8.txt", comment), expected) << comment;
        EXPECT_EQ(Export(work / "utf8-bom.txt", comment), expected) << comment;
        EXPECT_EQ(Export(work / "utf8.txt", comment, "utf-8"), expected) << comment;
        EXPECT_EQ(Export(cp1251, comment, "cp1251"), expected) << comment;
    }
    // Read as code page 1251, the UTF-8 copy gives other names and comments.
    EXPECT_NE(Export(work / "utf8.txt", "russian", "cp1251"), Export(cp1251, "russian"));
}

// A database saved as UTF-16 is refused as what it is, in either byte order and with either
// encoding option, and no output folder is made.
TEST_F(CliEncodingTest, Utf16DatabasesAreRefusedAsSuch) {
    const std::string header = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n1,1,2,1,60,0,0//a\r\n";
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (const char c : header) {
        little += {c, '\0'};
        big += {'\0', c};
    }
    for (const auto& [name, bytes] : {std::pair{"le.txt", little}, std::pair{"be.txt", big}}) {
        WriteFile(work / name, bytes);
        for (const char* encoding : {"auto", "cp1251", "utf-8"}) {
            const auto run = Run({"--quiet", "--encoding", encoding, "--out",
                                  (work / "out").string(), (work / name).string()});
            EXPECT_EQ(run.status, 1) << name << ' ' << encoding;
            EXPECT_EQ(run.out, "The database is UTF-16 text: save it as UTF-8 or code page 1251.\n")
                << name << ' ' << encoding;
        }
    }
    EXPECT_FALSE(fs::exists(work / "out"));
}

TEST_F(CliEncodingTest, HelpNamesTheEncodings) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--encoding ENC       \"auto\" (default), \"cp1251\" or \"utf-8\""),
              std::string::npos);
    EXPECT_EQ(Run({"--encoding", "latin1", (kData / "SpeedCam.txt").string()}).status, 2);
}

}  // namespace
}  // namespace velotrap
