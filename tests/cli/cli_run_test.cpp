// Runs velotrap-cli as a user would and compares what it writes, byte for byte.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/version.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const fs::path kData = VELOTRAP_TEST_DATA;

// The program runs from a folder of its own, so its default output folder "csv" lies there.
class CliTest : public ::testing::Test {
protected:
    // The members below are initialized before this body runs, so both paths are ready. The
    // program is copied because its default output folder lies beside it; run from the build
    // folder, it would write there.
    CliTest() {
        fs::create_directories(programDir);
        fs::copy_file(VELOTRAP_CLI, program);
    }

    // `environment` holds NAME=VALUE settings added to the program's environment;
    // `beforeExec` runs in the child before the program starts (to set limits for it).
    testing::ChildRun Run(std::vector<std::string> arguments,
                          std::vector<std::string> environment = {},
                          std::function<void()> beforeExec = {}) {
        // The path is read at each call, so a derived fixture can point `program` at another copy
        // and keep using this method.
        arguments.insert(arguments.begin(), program.string());
        // The settings are moved into the closure and applied in the child, so the environment of
        // the test process stays unchanged and one run cannot affect the next.
        return testing::RunProgram(arguments, {.beforeExec = [environment = std::move(environment),
                                                              beforeExec = std::move(beforeExec)] {
                                       for (const auto& setting : environment) {
                                           // The split is at the first equals sign, so a value may
                                           // hold more of them: "A=b=c" sets A to "b=c". Each
                                           // setting must contain one. The final 1 passed to
                                           // setenv replaces an inherited value.
                                           const auto equals = setting.find('=');
                                           ::setenv(setting.substr(0, equals).c_str(),
                                                    setting.substr(equals + 1).c_str(), 1);
                                       }
                                       // Calling an empty std::function throws, and the default
                                       // argument is empty.
                                       if (beforeExec) {
                                           beforeExec();
                                       }
                                   }});
    }

    // The sets of names are compared first, which reports missing and extra files. The contents
    // follow only for files that exist, so a missing one is not reported twice, and the checks go
    // on after a difference to show the others.
    void ExpectSameFiles(const fs::path& actual, const fs::path& expected) {
        EXPECT_EQ(FilesIn(actual), FilesIn(expected));
        for (const auto& name : FilesIn(expected)) {
            if (fs::exists(actual / name)) {
                EXPECT_EQ(ReadFile(actual / name), ReadFile(expected / name)) << name;
            }
        }
    }

    // The order of these members matters: `programDir` is built from `work` and `program` from
    // `programDir`, and members are initialized in the order of their declaration.
    TempDir work;
    fs::path programDir = work / "program";
    fs::path program = programDir / "velotrap-cli";
    std::string database = (kData / "SpeedCam.txt").string();
};

TEST_F(CliTest, ConvertsTheFixtureInBothCommentModes) {
    // The first text is both the value of --comment and the name of the output folder, so the two
    // runs do not share a folder.
    const std::pair<const char*, const char*> modes[] = {{"translit", "expected-translit"},
                                                         {"russian", "expected-russian"}};
    for (const auto& [mode, expected] : modes) {
        const fs::path out = work / mode;
        const auto result = Run({"--quiet", "--comment", mode, "--out", out.string(), database});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        ExpectSameFiles(out, kData / expected);
    }
}

TEST_F(CliTest, WritesIntoTheFolderCsvBesideTheProgramByDefault) {
    const fs::path csv = programDir / "csv";
    // The folder "keep" and the file "KEEP" differ only in case, so this test needs a file system
    // that tells case apart. Clearing the default folder must remove stale.csv and leave these
    // two.
    fs::create_directories(csv / "keep");
    WriteFile(csv / "stale.csv", "x");
    WriteFile(csv / "KEEP", "x");
    const auto result = Run({database});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("Files created in folder CSV!"), std::string::npos);
    auto names = FilesIn(csv);
    EXPECT_EQ(names.count("stale.csv"), 0u);
    // Each erase returns 1 if the name was there, so the sum 2 proves that both stayed. It also
    // takes them out of the set, which must then equal the expected export exactly.
    EXPECT_EQ(names.erase("keep") + names.erase("KEEP"), 2u);
    EXPECT_EQ(names, FilesIn(kData / "expected-translit"));
}

TEST_F(CliTest, PrintsTheSummaryAndSavesTheRejectedLines) {
    const fs::path rejected = work / "rejected.txt";
    const auto result =
        Run({"--summary", "--no-export", "--rejected", rejected.string(), database});
    EXPECT_EQ(result.status, 0) << result.err;
    // After the count come ten cells, one for each speed in the header, and a cell without cameras
    // is empty. In the row with count 3, six tabs lead to the column 60 with 2 and four more to
    // the column 110 with 1. The last row has a count but no speed cell. The rejected line, with
    // speed 70, is counted nowhere: that column stays empty.
    EXPECT_EQ(result.out,
              "Description\tCount\t5\t10\t20\t40\t50\t60\t70\t80\t90\t110\n"
              "Радар\t1\t\t\t\t\t\t1\t\t\t\t\n"
              "Камера_на_светофоре\t1\t\t\t\t1\t\t\t\t\t\t\n"
              "Проезд_на_красный\t1\t\t\t\t\t1\t\t\t\t\t\n"
              "Скорость_на_отрезке\t0\t\t\t\t\t\t\t\t\t\t\n"
              "Засада\t1\t\t\t\t\t\t\t\t\t1\t\n"
              "Скоростной_режим\t3\t\t\t\t\t\t2\t\t\t\t1\n"
              "Лежачий_полицейский\t1\t\t\t1\t\t\t\t\t\t\t\n"
              "Неровная_дорога\t0\t\t\t\t\t\t\t\t\t\t\n"
              "Опасный_поворот\t0\t\t\t\t\t\t\t\t\t\t\n"
              "Опасный_перекресток\t0\t\t\t\t\t\t\t\t\t\t\n"
              "Опасность\t1\t\t\t\t\t\t\t\t\t\t\n");
    EXPECT_EQ(ReadFile(rejected), "6,39.701500,47.235700,104,70,0,0\r\n");
    EXPECT_FALSE(fs::exists(programDir / "csv")) << "--no-export touches no folder";
}

TEST_F(CliTest, ReadmitsEveryRejectedLine) {
    const fs::path out = work / "out";
    const fs::path rejected = work / "rejected.txt";
    // A category may be given by name or by row index, mixed in one list: "direction" selects
    // opasnyy_povorot and 0 selects radar.
    const auto result = Run({"--quiet", "--readmit", "--categories", "direction,0", "--rejected",
                             rejected.string(), "--out", out.string(), database});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"opasnyy_povorot.csv", "radar.csv"}));
    // The readmitted line has no comment of its own, so a placeholder takes its place, once before
    // the speed and once in brackets.
    EXPECT_EQ(ReadFile(out / "opasnyy_povorot.csv"),
              "39.701500,47.235700,Net kommentariya@70,\"[Net kommentariya]\"\r\n");
    // With the line readmitted nothing is left to reject, and the saved text is empty.
    EXPECT_EQ(ReadFile(rejected), "");
}

// A zone whose name holds an "@" is filed under the text after it, in its place among the zones
// of that speed.
TEST_F(CliTest, KeepsTheOrderOfZonesFiledByAnAtInTheName) {
    const fs::path out = work / "out";
    const fs::path zones = work / "zones.txt";
    // The second zone has speed 30 but a name ending in "@60", so it must land in the file for 60,
    // between the first and the third. Its own speed is still appended, which gives "a@60@30".
    WriteFile(zones,
              "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n"
              "1,1.5,2.5,101,60,0,0//first\r\n"
              "2,1.5,2.5,101,30,0,0//a@60\r\n"
              "3,1.5,2.5,101,60,0,0//third\r\n");
    const auto result = Run({"--quiet", "--out", out.string(), zones.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(out / "skorostnoy_rezhim60.csv"),
              "1.5,2.5,first@60,\"[first]\"\r\n"
              "1.5,2.5,a@60@30,\"[a@60]\"\r\n"
              "1.5,2.5,third@60,\"[third]\"\r\n");
}

// A camera whose line outgrows the room its file builds lines in keeps its place among the others,
// and the lines another file holds meanwhile stay as they are.
TEST_F(CliTest, ALineLongerThanItsFilesRoomKeepsItsPlace) {
    const fs::path out = work / "out";
    // This local path hides the fixture's member of the same name, so the run below reads the
    // generated file.
    const fs::path database = work / "long.txt";
    // Each "\xF9" renders as "shch": the line takes about 800,000 bytes.
    const std::string comment(100000, '\xF9');
    std::string rendered;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        rendered += "shch";
    }
    std::string lines = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n";
    lines += "1,1.5,2.5,1,60,0,0//before\r\n";
    // This camera belongs to another output file and comes before the long line, so that file
    // already holds a line when the long one arrives.
    lines += "2,7.5,8.5,2,0,0,0//light\r\n";
    lines += "3,1.5,2.5,1,60,0,0//" + comment + "\r\n";
    lines += "4,1.5,2.5,1,60,0,0//after\r\n";
    WriteFile(database, lines);
    const auto result = Run({"--quiet", "--out", out.string(), database.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string radars = "1.5,2.5,before@60,\"[before]\"\r\n";
    // The comment appears twice in a line, and each copy is 100,000 times the four letters of
    // "shch", 400,000 bytes. Were the long line written apart from the short ones, "before" or
    // "after" could end up on its wrong side.
    radars += "1.5,2.5," + rendered + "@60,\"[" + rendered + "]\"\r\n";
    radars += "1.5,2.5,after@60,\"[after]\"\r\n";
    EXPECT_EQ(ReadFile(out / "radar.csv"), radars);
    EXPECT_EQ(ReadFile(out / "kamera_na_svetofore.csv"), "7.5,8.5,light@0,\"[light]\"\r\n");
}

// The rejected lines are saved after the export, so its clearing of the folder keeps them.
TEST_F(CliTest, TheRejectedLinesMayBeSavedInTheFolderTheExportClears) {
    const fs::path csv = programDir / "csv";
    const fs::path out = work / "out";
    // The first case uses the default folder, the second a folder named by --out. There the
    // rejected lines take the name radar.wav, which an export into such a folder removes as a
    // leftover, so only saving them afterwards keeps them.
    const std::pair<std::vector<std::string>, fs::path> cases[] = {
        {{}, csv / "rejected.txt"},
        {{"--out", out.string()}, out / "radar.wav"},
    };
    for (const auto& [arguments, rejected] : cases) {
        fs::create_directories(rejected.parent_path());
        // The old content makes sure that the text read back below comes from this run.
        WriteFile(rejected, "stale");
        std::vector<std::string> all = {"--quiet", "--rejected", rejected.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        all.push_back(database);
        const auto result = Run(all);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(ReadFile(rejected), "6,39.701500,47.235700,104,70,0,0\r\n") << rejected;
    }
    // The first case must also have exported as usual into the default folder; one table is
    // compared as a sample.
    EXPECT_EQ(ReadFile(csv / "zasada.csv"), ReadFile(kData / "expected-translit" / "zasada.csv"));
}

// The disk fills up while the files are written during the pass: no file of this export is put
// in place, the folder keeps what it held, and nothing of the files being written remains.
TEST_F(CliTest, AFullDiskLeavesTheFolderAsItWas) {
    // The single radar line gives a small file that fits under the limit. The 3000 others go to a
    // different file and carry the 38-character comment twice each, at least 228,000 bytes against
    // a limit of 16,384.
    std::string lines = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n1,1,2,1,60,0,0//radar\r\n";
    for (int i = 0; i < 3000; ++i) {
        lines += "1,1,2,2,60,0,0//a comment long enough to fill the disk\r\n";
    }
    WriteFile(work / "big.txt", lines);
    const fs::path out = work / "out";
    fs::create_directories(out);
    // This export would replace radar.csv, and its own version of that file is short enough to be
    // written. Finding "earlier" afterwards shows that one failing file holds back the others too.
    WriteFile(out / "radar.csv", "earlier");
    // A file may grow to 16 blocks of 512 bytes; writing past that fails with EFBIG.
    const auto result = Run({"--quiet", "--out", out.string(), (work / "big.txt").string()}, {},
                            [] { testing::LimitFileSize(16 * 1024); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Stream write error.\n");
    // The set must hold this one name, so a temporary file left in the folder would fail the check
    // as well.
    EXPECT_EQ(FilesIn(out), std::set<std::string>{"radar.csv"});
    EXPECT_EQ(ReadFile(out / "radar.csv"), "earlier");

    // The same failure with a folder that did not exist before: the program must not leave an
    // empty one behind. The limit is set in the child, so the test's own writes are not bound by
    // it.
    const fs::path fresh = work / "fresh";
    EXPECT_EQ(Run({"--quiet", "--out", fresh.string(), (work / "big.txt").string()}, {},
                  [] { testing::LimitFileSize(16 * 1024); })
                  .status,
              1);
    EXPECT_FALSE(fs::exists(fresh));
}

// Ended by a termination request while a file is being written, the program removes the
// file's hidden new file on its way out, and ends by the signal.
TEST_F(CliTest, ATerminationRequestLeavesNoTemporaryFile) {
    // Enough rejected lines that saving them takes a while: long enough to be caught part-way.
    const fs::path big = work / "big.txt";
    {
        // The inner block closes the stream, which flushes it, before the child opens the file.
        std::ofstream lines(big, std::ios::binary);
        lines << "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n1,1,2,1,60,0,0//radar\r\n";
        // A line of 200 letters has no fields and is rejected. With its line end it is 202 bytes,
        // so 300,000 of them make about 60 MB to save.
        const std::string rejected = std::string(200, 'x') + "\r\n";
        for (int i = 0; i < 300000; ++i) {
            lines << rejected;
        }
    }
    const fs::path out = work / "out";
    fs::create_directories(out);
    // The argument strings are built before the fork, so the child only has to call execl, or
    // _exit if that fails. It must not return into the test framework, where it would go on
    // running tests as a second process.
    const std::string outText = out.string();
    const std::string rejectedText = (out / "rejected.txt").string();
    const std::string bigText = big.string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), "--quiet", "--out", outText.c_str(), "--rejected",
                rejectedText.c_str(), bigText.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Lists the folder afresh at each call, so the polling loop and the check after the signal
    // both see its current state.
    const auto hidden = [&out](std::string_view start) {
        std::set<std::string> names;
        for (const std::string& name : FilesIn(out)) {
            if (name.starts_with(start)) {
                names.insert(name);
            }
        }
        return names;
    };
    // Caught while the new file of the rejected lines is being written.
    int status = 0;
    bool caught = false;
    // waitpid with WNOHANG returns 0 while the child runs and reaps it once it has ended. As
    // `caught` is tested first, a child that was caught has not been reaped, so its process id is
    // still valid for the kill below. If the child ends too early, the loop stops with `caught`
    // false and no signal is sent.
    while (!caught && ::waitpid(child, &status, WNOHANG) == 0) {
        caught = !hidden(".rejected.txt.").empty();
    }
    if (caught) {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
    }
    // This stands after the wait because a failed ASSERT leaves the test at once; by now the child
    // has been reaped on either path.
    ASSERT_TRUE(caught) << "the program ended before its temporary file was seen";
    // An ordinary exit, whatever its code, fails here: the status must say that SIGTERM itself
    // ended the process.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(hidden("."), std::set<std::string>{});
    // The rejected lines are either saved whole or not at all under their real name. The table
    // radar.csv is there because the export was finished before their saving began.
    EXPECT_FALSE(fs::exists(out / "rejected.txt"));
    EXPECT_TRUE(fs::exists(out / "radar.csv"));
}

TEST_F(CliTest, AUserFolderKeepsFilesAnExportDoesNotWrite) {
    // Neither of the two folders exists yet, so the first run must create the parent as well.
    const fs::path out = work / "new" / "nested";
    EXPECT_EQ(Run({"--quiet", "--out", out.string(), database}).status, 0);
    WriteFile(out / "notes.txt", "mine");
    WriteFile(out / "radar.wav", "stale");
    // Only the two speed tables are exported now, but the other tables of the first run and
    // radar.wav must go as well. Clearing therefore covers names an export could write, even for
    // categories not selected, while notes.txt is not such a name and stays.
    const auto result = Run({"--quiet", "--categories", "SPEED", "--out", out.string(), database});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"notes.txt", "skorostnoy_rezhim60.csv",
                                                   "skorostnoy_rezhim110.csv"}));
}

// One database the program must refuse: `databaseBytes` is the complete file and `message` the
// complete text expected on standard error.
struct FailureCase {
    const char* name;
    std::string databaseBytes;
    std::string message;
};

TEST_F(CliTest, FailuresExitWithOneAndTouchNoFolder) {
    // In the last case the first camera is valid and the fault comes in the second. A program that
    // put files in place as it read would have replaced radar.csv by then.
    const FailureCase cases[] = {
        {"refused header", "A,B,C\r\n1,1,2,1,60,0,0//x\r\n", "Incorrect file SpeedCam.txt!\n"},
        {"empty file", "", "List index out of bounds (0)\n"},
        {"type code no integer",
         "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n1,1,2,1,60,0,0//a\r\n1,1,2,radar,60,0,0//b\r\n",
         "'radar' is not a valid integer value.\n"},
    };
    const fs::path out = work / "out";
    fs::create_directories(out);
    WriteFile(out / "radar.csv", "old");
    for (const auto& c : cases) {
        const fs::path file = work / "db.txt";
        WriteFile(file, c.databaseBytes);
        const auto result = Run({"--quiet", "--out", out.string(), file.string()});
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err, c.message) << c.name;
        EXPECT_EQ(ReadFile(out / "radar.csv"), "old") << c.name;
    }
    // This run and the one on the sparse file name no output folder, so a failure that came too
    // late would show as a folder "csv" beside the program. The last check of the test covers
    // both.
    const auto missing = Run({(work / "missing.txt").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Cannot open file \"" + (work / "missing.txt").string() +
                               "\". No such file or directory.\n");
    // A sparse database of 3 GiB is refused by its size; read, it would be an empty text.
    const fs::path sparse = work / "sparse.txt";
    WriteFile(sparse, "");
    // The size is 3 × 2^30 = 3,221,225,472 bytes. The shift is done in uintmax_t because the
    // result does not fit a 32-bit int.
    fs::resize_file(sparse, std::uintmax_t{3} << 30);
    const auto huge = Run({sparse.string()});
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.err, "Cannot open file \"" + sparse.string() + "\". File too large.\n");
    EXPECT_FALSE(fs::exists(programDir / "csv"));
}

TEST_F(CliTest, ExportFailuresExitWithOne) {
    // A regular file holds the name of the default output folder, so the folder cannot be made.
    WriteFile(programDir / "csv", "a file in the way");
    const auto result = Run({"--quiet", database});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "I/O error 17.\n");
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    // In order: no database, an empty category list, an unknown name among known ones, an index
    // past the last row, 10, an unknown comment mode, an unknown option, two databases, and an
    // option without its value. Exit code 2 sets these apart from failures of a run, which give 1.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--categories", "", database},
        {"--categories", "radar,nothing", database},
        {"--categories", "11", database},
        {"--comment", "english", database},
        {"--bogus", database},
        {database, database},
        {"--out"},
    };
    for (const auto& arguments : cases) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("velotrap-cli --help"), std::string::npos);
    }
    // Help that was asked for is no error: it goes to standard output and the status is 0.
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--categories"), std::string::npos);
}

TEST_F(CliTest, PrintsItsVersion) {
    const auto result = Run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "velotrap-cli " + std::string(kVersionText) + "\n");
}

// The program lies in <root>/usr/bin of an unpacked install, its libraries in
// <root>/usr/share/velotrap; its output goes to the user's data folder.
class InstalledCliTest : public CliTest {
protected:
    // The base constructor has already run and put a copy into `programDir`. Pointing `program` at
    // the copy in `bin` makes the inherited Run start that one, so the libraries are not beside
    // the program but in `shared`.
    InstalledCliTest() {
        fs::create_directories(bin);
        fs::create_directories(shared);
        fs::copy_file(VELOTRAP_CLI, bin / "velotrap-cli");
        for (const char* library : {"icons.dll", "sound.dll"}) {
            fs::copy_file(fs::path(VELOTRAP_PROGRAM_DIR) / library, shared / library);
        }
        // The file is empty, so only its presence can tell the program anything.
        WriteFile(shared / "installed-layout", "");
        program = bin / "velotrap-cli";
        fs::create_directories(home);
    }

    // Every file under the unpacked root, with its size.
    std::set<std::string> Tree() const {
        // Path and size together form an entry, so a file added, removed or changed in length
        // alters the set; a rewrite of equal length would not. The folder `home` lies outside
        // `root`, and output written there does not count.
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            entries.insert(entry.path().string() + " " +
                           (entry.is_regular_file() ? std::to_string(entry.file_size()) : "-"));
        }
        return entries;
    }

    // Built from `work`, which belongs to the base class and is therefore ready before these are
    // initialized.
    fs::path root = work / "root";
    fs::path bin = root / "usr" / "bin";
    fs::path shared = root / "usr" / "share" / "velotrap";
    fs::path home = work / "home";
};

TEST_F(InstalledCliTest, WritesIntoTheUsersDataFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        fs::path data;
    };
    // The XDG base directory rules tell programs to ignore a relative XDG_DATA_HOME, so the second
    // case expects the same folder as the first, below HOME.
    const Case cases[] = {
        {"XDG_DATA_HOME unset", {"HOME=" + home.string()}, home / ".local" / "share" / "velotrap"},
        {"XDG_DATA_HOME relative",
         {"HOME=" + home.string(), "XDG_DATA_HOME=data"},
         home / ".local" / "share" / "velotrap"},
        {"XDG_DATA_HOME set",
         {"HOME=" + home.string(), "XDG_DATA_HOME=" + (work / "xdg").string()},
         work / "xdg" / "velotrap"},
    };
    const auto before = Tree();
    for (const Case& c : cases) {
        // The first two cases share one data folder. Without this the second could pass on files
        // the first had written.
        fs::remove_all(c.data);
        const auto result = Run({"--icons", "--sound", database}, c.environment);
        EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
        // Appending an empty element to a path adds the separator at its end, so the message must
        // read "Folder: …/csv/".
        EXPECT_NE(result.err.find("Folder: " + (c.data / "csv" / "").string()), std::string::npos)
            << c.name << ": " << result.err;
        auto written = FilesIn(c.data / "csv");
        EXPECT_EQ(written.erase("radar.bmp") + written.erase("radar.wav"), 2u) << c.name;
        EXPECT_EQ(Tree(), before) << c.name << ": something was written beside the program";
    }
    EXPECT_FALSE(fs::exists(home / ".config")) << "the converter needs no configuration folder";
}

TEST_F(InstalledCliTest, PrefersTheUsersOwnLibraries) {
    const fs::path data = home / ".local" / "share" / "velotrap";
    // Only sound.dll is put into the user's folder. The missing sounds show that it was preferred
    // to the good library in `shared`, and the picture shows that icons.dll is still taken from
    // there: each library is looked up by itself.
    fs::create_directories(data);
    // A library that cannot be read gives no sounds, and no error.
    WriteFile(data / "sound.dll", "not a library");
    const auto result = Run({"--quiet", "--icons", "--sound", database}, {"HOME=" + home.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto written = FilesIn(data / "csv");
    EXPECT_EQ(written.count("radar.bmp"), 1u);
    EXPECT_EQ(written.count("radar.wav"), 0u);

    // --resources still names the folder of both libraries.
    const auto named = Run({"--quiet", "--sound", "--resources", shared.string(), database},
                           {"HOME=" + home.string()});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(FilesIn(data / "csv").count("radar.wav"), 1u);
}

TEST_F(InstalledCliTest, AFileInPlaceOfTheDataFolderIsAnError) {
    // The path where the data folder's parent should be is taken by a file, so the folder cannot
    // be made. The program must report that and leave the file's content alone.
    fs::create_directories(home / ".local");
    WriteFile(home / ".local" / "share", "in the way");
    const auto result = Run({"--quiet", database}, {"HOME=" + home.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Cannot create folder"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(home / ".local" / "share"), "in the way");
}

}  // namespace
}  // namespace velotrap
