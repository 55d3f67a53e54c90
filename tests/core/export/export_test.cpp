/*
 * Runs exports from database lines to finished files and compares folder listings and file bytes
 * with exact expectations. In the fixture, Load writes a database into a temporary folder and
 * reads it into the working state, and Export then writes that state into the csv folder after
 * clearing it. Load therefore comes before the export in tests that expect camera files. Other
 * tests go through ExportInto, which treats a folder chosen by the user more sparingly, or through
 * the program's own Export. The tests at the end call the mask, deletion and message helpers
 * directly.
 */
#include "core/export/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/export/output_folder.h"
#include "core/text/cp1251.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using Names = std::set<std::string>;

// GoogleTest builds a new fixture object for each test, so folder, loaded cameras and exported
// files are not carried from one test to the next.
class ExportTest : public ::testing::Test {
protected:
    // Puts the header line in front, so tests pass data lines alone, each ending in \r\n. The hook
    // answers the question of the comment mode with a fixed value.
    void Load(const std::string& lines) {
        testing::WriteFile(dir / "db.txt", "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n" + lines);
        LoadHooks hooks;
        hooks.commentMode = [] { return CommentMode::Russian; };
        state.Load(dir / "db.txt", hooks);
    }
    // Returns a fresh choice with every category ticked, which a test may then change, for
    // instance by unticking one index.
    ExportChoice All() const {
        ExportChoice choice;
        choice.ticked.fill(true);
        return choice;
    }
    // This member hides the function of the same name in the namespace, so tests that want the
    // latter write velotrap::Export. An exception from a saver or from writing passes through to
    // the test.
    void Export(const ExportChoice& choice, const IconSoundSavers& savers = {}) {
        WriteExport(state, csv, FolderPreparation::ClearAllFiles, choice, savers);
    }

    // Members are initialised in the order of their declaration, and both state and csv are built
    // from dir, so dir has to stay first.
    testing::TempDir dir;
    WorkingState state{dir.path()};
    fs::path csv = dir / "csv";
};

TEST_F(ExportTest, WritesOneFilePerTickedCategoryWithLines) {
    Load(
        "1,1,2,1,60,0,0//a\r\n"
        "2,3,4,1,70,0,0//b\r\n"
        "3,5,6,4,60,0,0//c\r\n"
        "4,7,8,106,60,0,0//d\r\n"
        "5,9,9,2,60,0,0//e\r\n");
    ExportChoice choice = All();
    // Index 1 is the category of type 2, so line e is loaded but gets no file. Categories without
    // any line get none either, which leaves three files from the five lines.
    choice.ticked[1] = false;
    Export(choice);
    EXPECT_EQ(FilesIn(csv), (Names{"radar.csv", "skorost'_na_otrezke.csv", "opasnost'.csv"}));
    // The second line shows the mapping: X 3, Y 4, speed 70 and comment b become 3,4,b@70,"[b]".
    // The leading IDX value does not appear in the output.
    EXPECT_EQ(testing::ReadFile(csv / "radar.csv"), "1,2,a@60,\"[a]\"\r\n3,4,b@70,\"[b]\"\r\n");
    EXPECT_EQ(testing::ReadFile(csv / "opasnost'.csv"), "7,8,d@60,\"[d]\"\r\n");
}

TEST_F(ExportTest, SplitsSpeedZonesIntoOneFilePerSpeedCaption) {
    Load(
        "1,1,1,101,60,0,0//a\r\n"
        "1,2,2,101,5,0,0//b\r\n"
        "1,3,3,101,60,0,0//c\r\n"
        "1,4,4,101,30,0,0//no column\r\n"
        "1,5,5,101,060,0,0//written otherwise\r\n"
        "1,6,6,101, 60,0,0//blank in front\r\n"
        "1,7,7,101,110,0,0//x@60\r\n"
        "1,8,8,101,110,0,0//Zone @ exit\r\n"
        "1,9,9,101,110,0,0//d\r\n");
    Export(All());
    EXPECT_EQ(FilesIn(csv), (Names{"skorostnoy_rezhim5.csv", "skorostnoy_rezhim60.csv",
                                   "skorostnoy_rezhim110.csv"}));
    // The file is picked by the text after the first "@" of the name and speed. The comment x@60
    // with speed 110 gives x@60@110 and so lands among the 60s, while "Zone @ exit" gives " exit"
    // and lands nowhere. The texts 060 and " 60" are not equal to 60, and 30 has no file of its
    // own.
    EXPECT_EQ(testing::ReadFile(csv / "skorostnoy_rezhim60.csv"),
              "1,1,a@60,\"[a]\"\r\n3,3,c@60,\"[c]\"\r\n7,7,x@60@110,\"[x@60]\"\r\n");
    EXPECT_EQ(testing::ReadFile(csv / "skorostnoy_rezhim110.csv"), "9,9,d@110,\"[d]\"\r\n");
    // The summary still counts all nine loaded lines, including those that reached no file.
    EXPECT_EQ(state.GetSummary().CellText(5, 0), "9");
    EXPECT_EQ(state.GetSummary().CellText(5, 6), "4");
}

TEST_F(ExportTest, SelectBySpeedComparesTheTextAfterTheFirstAt) {
    // Names and speed texts as the load files them; the text between the first "@" of
    // `name@speed` and the next one picks the file.
    const std::pair<std::string_view, std::string_view> cameras[] = {
        {"a", "60"},  {"", "60"},   {"Zone @ exit", "60"}, {"b", "060"},
        {"c", "+60"}, {"e@", "60"}, {"f,g", "60"},         {"h", " 60"},
    };
    CameraList list;
    const std::string_view x = "1";
    const std::string_view y = "2";
    for (const auto& [name, speed] : cameras) {
        list.Append({x, y, name, speed, name}, CommentMode::Russian);
    }
    using Positions = std::vector<std::size_t>;
    // The result has one list of positions per requested text, in the order of the request. Names
    // a, the empty one and "f,g" give 60 at positions 0, 1 and 6. "e@" becomes e@@60, whose text
    // between the two signs is empty, so position 5 answers the empty request. Nothing carries 5,
    // and its list stays empty rather than being dropped.
    EXPECT_EQ(SelectBySpeed(list, {"60", " exit", "", "5"}),
              (std::vector<Positions>{{0, 1, 6}, {2}, {5}, {}}));
}

// The export of the default form goes to the format's folder beside the program and says so.
TEST_F(ExportTest, ExportWritesIntoTheFormatsFolderAndReportsIt) {
    Load("1,1,2,1,60,0,0//a\r\n");
    const ExportResult result = velotrap::Export(state, state.Layout(), All());
    // Appending an empty path adds a trailing separator, which counts when paths are compared, so
    // the reported folder must end in one.
    EXPECT_EQ(result.folder, dir / "csv" / "");
    EXPECT_EQ(result.closingMessage, "Files created in folder CSV!");
    EXPECT_EQ(result.leftOut, 0u);
    EXPECT_EQ(result.leftOutMessage, "");
    EXPECT_EQ(FilesIn(csv), Names{"radar.csv"});
}

TEST_F(ExportTest, ClearsTheFolderButKeepsDotlessNamesAndSubFolders) {
    Load("1,1,2,1,60,0,0//a\r\n");
    fs::create_directories(csv / "sub.dir");
    for (const char* name : {"notes.txt", ".hidden", "README", "old.CSV", "sub.dir/inner.csv"}) {
        testing::WriteFile(csv / name, "x");
    }
    // Nothing is ticked in a default choice, so the export writes no file and the listing shows
    // just what the clearing spared: the name without a dot and the folder, although the folder's
    // name has one.
    ExportChoice none;
    Export(none);
    EXPECT_EQ(FilesIn(csv), (Names{"README", "sub.dir"}));
    // Clearing stays on the top level; a file one level down survives even with an extension the
    // export uses.
    EXPECT_TRUE(fs::exists(csv / "sub.dir" / "inner.csv"));
}

TEST_F(ExportTest, SecondExportDropsTheFileOfAnUntickedCategory) {
    Load("1,1,2,1,60,0,0//a\r\n1,1,2,2,60,0,0//b\r\n");
    Export(All());
    EXPECT_EQ(FilesIn(csv), (Names{"radar.csv", "kamera_na_svetofore.csv"}));
    // Unticking alone writes no radar.csv; that the earlier one is gone comes from the clearing at
    // the start of the second export.
    ExportChoice choice = All();
    choice.ticked[0] = false;
    Export(choice);
    EXPECT_EQ(FilesIn(csv), (Names{"kamera_na_svetofore.csv"}));
}

TEST_F(ExportTest, CallsIconAndSoundSaversInTheirOrder) {
    Load(
        "1,1,2,1,60,0,0//a\r\n"
        "1,1,2,101,60,0,0//b\r\n"
        "1,1,2,101,90,0,0//c\r\n"
        "1,1,2,102,60,0,0//d\r\n"
        "1,1,2,103,60,0,0//unticked\r\n");
    std::vector<std::string> calls;
    IconSoundSavers savers;
    savers.saveIcon = [&](const fs::path& folder, const std::string& resource,
                          const std::string& base) {
        EXPECT_EQ(folder, csv);
        // The saver runs inside the export, so this sees the folder at that moment: the points
        // file of the same base name must already be there.
        EXPECT_TRUE(fs::exists(folder / (base + ".csv"))) << "icons follow their CSV file";
        calls.push_back("icon " + resource + " " + base);
    };
    savers.saveSound = [&](const fs::path&, const std::string& resource, const std::string& base) {
        calls.push_back("sound " + resource + " " + base);
    };
    ExportChoice choice = All();
    // Index 7 is the category of type 103, whose line is loaded only to show that an unticked
    // category calls no saver.
    choice.ticked[7] = false;
    choice.withIcons = true;
    choice.withSound = true;
    Export(choice, savers);
    // Speed zones call icon and sound in pairs, one speed after another, as their files are
    // written. The other categories follow, first with all their icons and then with all their
    // sounds.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "icon SPEED60 skorostnoy_rezhim60",
                         "sound SPEED60 skorostnoy_rezhim60",
                         "icon SPEED90 skorostnoy_rezhim90",
                         "sound SPEED90 skorostnoy_rezhim90",
                         "icon RADAR radar",
                         "icon HUMP lezhachiy_politseyskiy",
                         "sound RADAR radar",
                         "sound HUMP lezhachiy_politseyskiy",
                     }));

    calls.clear();
    choice.withSound = false;
    Export(choice, savers);
    // Four icons remain: two for the speeds 60 and 90, one for radar and one for the hump.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("sound", 0) == 0; }));
}

TEST_F(ExportTest, AFailingSaverEndsTheExport) {
    Load("1,1,2,1,60,0,0//a\r\n1,1,2,101,60,0,0//b\r\n1,1,2,102,60,0,0//c\r\n");
    IconSoundSavers savers;
    savers.saveSound = [](const fs::path&, const std::string& resource, const std::string&) {
        throw Error("Resource " + resource + " not found");
    };
    ExportChoice choice = All();
    choice.withSound = true;
    EXPECT_THROW(Export(choice, savers), Error);
    // The error comes from the sound of zone 60, right after that zone's file was written.
    // radar.csv is older and stays, while the file of type 102 is not reached.
    EXPECT_EQ(FilesIn(csv), (Names{"radar.csv", "skorostnoy_rezhim60.csv"}));
}

TEST_F(ExportTest, ReportsFoldersAndFilesThatCannotBeCreated) {
    Load("1,1,2,1,60,0,0//a\r\n1,1,2,2,60,0,0//b\r\n");
    // A plain file takes the folder's name, so creating the folder fails with EEXIST, which is 17
    // on Linux and has no wording of its own.
    testing::WriteFile(csv, "a file where the folder should be");
    try {
        Export(All());
        // Reached only if the export throws nothing; without it the test would pass silently, as
        // the comparison sits in the catch block.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "I/O error 17");
    }
    fs::remove(csv);

    // Clearing spares sub-folders, so this one is still in the way when the second category's file
    // is due, after radar.csv has been written.
    fs::create_directories(csv / "kamera_na_svetofore.csv");
    try {
        Export(All());
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" +
                                                 (csv / "kamera_na_svetofore.csv").string() +
                                                 "\". Is a directory");
    }
    EXPECT_TRUE(fs::exists(csv / "radar.csv")) << "what was written before stays";

    // Neither level of this path exists. The default export does not create the missing parents
    // and reports an invalid name, whereas ExportInto, tested further down, makes a nested folder.
    WorkingState elsewhere(dir / "missing" / "deeper");
    try {
        velotrap::Export(elsewhere, elsewhere.Layout(), All());
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
}

// Between two files of the export, someone plants links in the folder under names the
// export is about to write: the files replace the links, and what they point to is untouched.
TEST_F(ExportTest, LinksPlantedDuringTheExportAreReplacedNotFollowed) {
    Load(
        "1,1,2,101,60,0,0//zone\r\n"
        "1,3,4,102,60,0,0//hump\r\n"
        "1,5,6,106,60,0,0//danger\r\n");
    testing::WriteFile(dir / "precious.txt", "precious");
    IconSoundSavers savers;
    savers.saveIcon = [&](const fs::path& folder, const std::string&, const std::string& base) {
        // The icon of zone 60 is saved after the folder was cleared and before the files of types
        // 102 and 106 are written, so the links appear in between. Planted earlier, they would
        // meet the clearing first.
        if (base == "skorostnoy_rezhim60") {
            fs::create_symlink(dir / "precious.txt", folder / "lezhachiy_politseyskiy.csv");
            // This link points to a file that does not exist. Writing through it would create
            // planted.txt, which the check below would notice.
            fs::create_symlink(dir / "planted.txt", folder / "opasnost'.csv");
        }
    };
    ExportChoice choice = All();
    choice.withIcons = true;
    Export(choice, savers);
    EXPECT_EQ(testing::ReadFile(dir / "precious.txt"), "precious");
    EXPECT_FALSE(fs::exists(dir / "planted.txt"));
    const std::pair<const char*, const char*> written[] = {
        {"lezhachiy_politseyskiy.csv", "3,4,hump@60,\"[hump]\"\r\n"},
        {"opasnost'.csv", "5,6,danger@60,\"[danger]\"\r\n"},
    };
    for (const auto& [name, bytes] : written) {
        EXPECT_FALSE(fs::is_symlink(csv / name)) << name;
        EXPECT_EQ(testing::ReadFile(csv / name), bytes) << name;
    }
}

// The disk fills up while the second file is written: the export ends with the error, the
// first file stays whole and nothing of the second one remains.
TEST_F(ExportTest, AFullDiskLeavesNoPartialFile) {
    std::string lines = "1,1,2,1,60,0,0//radar\r\n";
    for (int i = 0; i < 3000; ++i) {
        // Each row repeats this comment of 38 characters, so 3000 rows need at least 114,000
        // bytes, far beyond the limit of 65,536 set below.
        lines += "1,1,2,2,60,0,0//a comment long enough to fill the disk\r\n";
    }
    Load(lines);
    // The size limit holds for a whole process, so it is set in a child and does not affect the
    // tests that follow. Load has to come before it because the database file is itself larger
    // than the limit. The child works in the same temporary folder, where the parent then looks at
    // the result.
    const auto result = testing::RunInChild([&] {
        testing::LimitFileSize(64 * 1024);
        Export(All());
        return std::string("exported");
    });
    EXPECT_EQ(result, "error: Stream write error");
    // The listing would also show a hidden temporary file, so it proves that nothing was left
    // under another name.
    EXPECT_EQ(FilesIn(csv), Names{"radar.csv"});
    EXPECT_EQ(testing::ReadFile(csv / "radar.csv"), "1,2,radar@60,\"[radar]\"\r\n");
}

TEST_F(ExportTest, AUserFolderLosesOnlyFilesAnExportWrites) {
    Load("1,1,2,1,60,0,0//a\r\n");
    const fs::path out = dir / "my" / "pois";
    ExportInto(state, out, All(), {});
    EXPECT_EQ(FilesIn(out), Names{"radar.csv"});
    for (const char* name :
         {"notes.txt", "opasnost'.wav", "skorostnoy_rezhim110.bmp", "RADAR.CSV"}) {
        testing::WriteFile(out / name, "x");
    }
    // With nothing ticked the export only prepares the folder. It removes radar.csv and the
    // planted files whose names a CSV export could write, even those of categories without a
    // camera. RADAR.CSV stays because these names are compared with their case.
    ExportChoice none;
    ExportInto(state, out, none, {});
    EXPECT_EQ(FilesIn(out), (Names{"notes.txt", "RADAR.CSV"}));

    // A folder named like a file that is there already is refused as such, and the file stays.
    try {
        ExportInto(state, out / "notes.txt", All(), {});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + (out / "notes.txt").string() + "\" is a file, not a folder");
    }
    EXPECT_EQ(testing::ReadFile(out / "notes.txt"), "x");
}

// An export ended part-way leaves the hidden new files of its names behind; the next export into
// the folder removes those and nothing that only looks like them.
TEST_F(ExportTest, AUserFolderLosesTheTemporariesOfItsExportNames) {
    Load("1,1,2,1,60,0,0//a\r\n");
    const fs::path out = dir / "pois";
    // A folder may bear the name of a temporary; it is expected to stay, as only files are
    // removed.
    fs::create_directories(out / ".radar.csv.6.tmp");
    // The names to be removed consist of a dot, a name the CSV export can write, a dot, digits and
    // .tmp. Icons and sounds count as well as points files.
    const Names stale = {".radar.csv.694962646.tmp", ".radar.wav.1.tmp", ".radar.bmp.0.tmp",
                         ".skorostnoy_rezhim70.csv.12.tmp"};
    // Each name breaks the pattern in one place: the number is absent, empty, doubled or holds a
    // letter, something follows .tmp, the leading dot is missing or doubled, or the middle is not
    // an export name of this format in its exact case.
    const Names lookAlikes = {".radar.csv.tmp",     ".radar.csv.12a.tmp",     ".radar.csv..tmp",
                              ".radar.csv.12.tmp~", "radar.csv.12.tmp",       ".notes.txt.12.tmp",
                              ".radar.gpx.12.tmp",  ".RADAR.CSV.12.tmp",      "..radar.csv.12.tmp",
                              ".radar.csv.1.2.tmp", ".radar.csv.12.tmp.part", ".radarXcsv.12.tmp"};
    for (const Names& names : {stale, lookAlikes}) {
        for (const std::string& name : names) {
            testing::WriteFile(out / name, "x");
        }
    }
    // A link named like a temporary goes nowhere, and neither does what it points to.
    testing::WriteFile(dir / "target.txt", "kept");
    fs::create_symlink(dir / "target.txt", out / ".radar.csv.5.tmp");

    ExportChoice none;
    ExportInto(state, out, none, {});
    Names expected = lookAlikes;
    // The link and the folder fit the pattern by name and are expected to remain because of what
    // they are.
    expected.insert({".radar.csv.5.tmp", ".radar.csv.6.tmp"});
    EXPECT_EQ(FilesIn(out), expected);
    EXPECT_EQ(testing::ReadFile(dir / "target.txt"), "kept");
}

TEST(MatchesMask, MatchesLikeTheFileSystemsWildcards) {
    EXPECT_TRUE(MatchesMask("radar.csv", "*.*"));
    EXPECT_TRUE(MatchesMask(".hidden", "*.*"));
    // The second star may match nothing, so a name ending in its dot still fits, while a name
    // without a dot does not.
    EXPECT_TRUE(MatchesMask("a.", "*.*"));
    EXPECT_FALSE(MatchesMask("README", "*.*"));
    EXPECT_TRUE(MatchesMask("RADAR.CSV", "*.csv"));
    EXPECT_FALSE(MatchesMask("radar.csv.bak", "*.csv"));
    EXPECT_TRUE(MatchesMask("anything", "*"));
    // In code page 1251 these bytes are the capital and small form of one Cyrillic letter, and
    // they must still count as different.
    EXPECT_FALSE(MatchesMask("\xC0.txt", "\xE0.txt")) << "only A to Z fold";
}

TEST(DeleteFolderFiles, UsesTheMaskAfterTheLastSeparator) {
    testing::TempDir dir;
    for (const char* name : {"a.csv", "b.txt", "c"}) {
        testing::WriteFile(dir / name, "x");
    }
    DeleteFolderFiles((dir / "*.csv").string());
    EXPECT_EQ(FilesIn(dir.path()), (Names{"b.txt", "c"}));
    // A path that ends in the separator has no mask. It acts like *.* here: b.txt goes and c,
    // which has no dot, stays.
    DeleteFolderFiles((dir.path() / "").string());
    EXPECT_EQ(FilesIn(dir.path()), Names{"c"});
}

TEST(FolderCreationMessage, NamesTheCommonFailures) {
    EXPECT_EQ(FolderCreationMessage(ENOENT), "Invalid filename");
    EXPECT_EQ(FolderCreationMessage(EACCES), "File access denied");
    EXPECT_EQ(FolderCreationMessage(EMFILE), "Too many open files");
    // An error without a wording of its own falls back to its number; 17 is the value of EEXIST on
    // Linux.
    EXPECT_EQ(FolderCreationMessage(EEXIST), "I/O error 17");
}

}  // namespace
}  // namespace velotrap
