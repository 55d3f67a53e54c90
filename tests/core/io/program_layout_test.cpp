// Which layout a program lies in, and where each layout keeps its files.

#include "core/io/program_layout.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/database/working_state.h"
#include "core/error.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

// An unpacked install: <root>/usr/bin and <root>/usr/share/velotrap with the marker.
class ProgramLayoutTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so both paths are ready here. A test
    // starts from a complete installed tree and passes a folder other than bin when it wants a
    // portable program.
    ProgramLayoutTest() {
        fs::create_directories(bin);
        fs::create_directories(shared);
        WriteFile(shared / kInstalledMarker, "");
    }

    // Must stay declared before bin and shared: their initialisers use it, and members are
    // initialised in the order of declaration.
    TempDir root;
    fs::path bin = root / "usr" / "bin";
    fs::path shared = root / "usr" / "share" / "velotrap";
    UserFolders user{"/home/driver", "", ""};
};

TEST_F(ProgramLayoutTest, AProgramBesideItsSharedFolderIsInstalled) {
    // One folder in three spellings. Paths compare element by element, so the result for
    // "usr/./bin" equals the plain shared folder only if the dot is gone from it.
    for (const fs::path& folder : {bin, bin / "", root / "usr" / "." / "bin"}) {
        const ProgramLayout layout = DecideLayout(folder, user);
        EXPECT_TRUE(layout.installed) << folder;
        EXPECT_EQ(layout.sharedFolder, shared) << folder;
        EXPECT_EQ(layout.configFolder, "/home/driver/.config/velotrap");
        EXPECT_EQ(layout.dataFolder, "/home/driver/.local/share/velotrap");
        EXPECT_EQ(layout.CsvFolder(), "/home/driver/.local/share/velotrap/csv/");
    }
}

TEST_F(ProgramLayoutTest, EverythingElseIsPortable) {
    // Its sibling share/velotrap holds the fixture's marker, so only this folder's own name keeps
    // a program in it from counting as installed.
    const fs::path other = root / "usr" / "libexec";
    fs::create_directories(other);
    fs::create_directories(root / "opt" / "bin");
    fs::create_directories(root / "plain" / "bin");
    fs::create_directories(root / "plain" / "share" / "velotrap");
    fs::create_directories(root / "folder" / "bin");
    fs::create_directories(root / "folder" / "share" / "velotrap" / kInstalledMarker);
    // Not named "bin"; no shared folder; a shared folder without the marker; a folder in the
    // marker's place.
    for (const fs::path& folder : {other, root / "opt" / "bin", root / "plain" / "bin",
                                   root / "folder" / "bin", root.path()}) {
        const ProgramLayout layout = DecideLayout(folder, user);
        EXPECT_FALSE(layout.installed) << folder;
        for (const fs::path& used : {layout.configFolder, layout.dataFolder, layout.sharedFolder}) {
            EXPECT_EQ(used, folder);
        }
        EXPECT_EQ(layout.CsvFolder(), folder / "csv" / "");
        // None of these folders holds an icons.dll; the path is returned without the file having
        // to exist.
        EXPECT_EQ(layout.ResourceLibrary("icons.dll"), folder / "icons.dll");
    }
}

TEST_F(ProgramLayoutTest, WritableProgramFoldersStayInstalled) {
    // The test runs with the right to write into `bin`; that changes nothing.
    ASSERT_EQ(::access(bin.c_str(), W_OK), 0);
    EXPECT_TRUE(DecideLayout(bin, user).installed);
}

TEST_F(ProgramLayoutTest, TheXdgFoldersAreUsedWhenAbsolute) {
    struct Case {
        UserFolders user;
        const char* config;
        const char* data;
    };
    // Each XDG value is judged by itself: in the second row /cfg is used while the empty data
    // value falls back to /home/a/.local/share. The relative "cfg" and "./dat" count as unset, and
    // an empty home does no harm when both values are absolute.
    const Case cases[] = {
        {{"/home/a", "/cfg", "/dat"}, "/cfg/velotrap", "/dat/velotrap"},
        {{"/home/a", "/cfg", ""}, "/cfg/velotrap", "/home/a/.local/share/velotrap"},
        {{"/home/a", "", "/dat"}, "/home/a/.config/velotrap", "/dat/velotrap"},
        {{"/home/a", "cfg", "./dat"}, "/home/a/.config/velotrap", "/home/a/.local/share/velotrap"},
        {{"", "/cfg", "/dat"}, "/cfg/velotrap", "/dat/velotrap"},
    };
    for (const Case& c : cases) {
        const ProgramLayout layout = DecideLayout(bin, c.user);
        EXPECT_EQ(layout.configFolder, c.config) << c.user.xdgConfigHome;
        EXPECT_EQ(layout.dataFolder, c.data) << c.user.xdgDataHome;
    }
}

TEST_F(ProgramLayoutTest, AnInstalledProgramWithoutAHomeIsAnError) {
    // One folder without a place is enough for the error: the second entry has an absolute
    // configuration folder but a relative data folder, the third the reverse, and there is no home
    // to fall back to.
    for (const UserFolders& nowhere :
         {UserFolders{"", "", ""}, UserFolders{"", "/cfg", "rel"}, UserFolders{"", "x", "/d"}}) {
        EXPECT_THROW(DecideLayout(bin, nowhere), Error);
    }
    // A portable program needs no home.
    EXPECT_FALSE(DecideLayout(root.path(), UserFolders{}).installed);
}

TEST_F(ProgramLayoutTest, TheUsersOwnLibrariesComeFirst) {
    const UserFolders here{"", (root / "config").string(), (root / "data").string()};
    const ProgramLayout layout = DecideLayout(bin, here);
    fs::create_directories(layout.dataFolder);
    WriteFile(layout.dataFolder / "icons.dll", "user's");
    fs::create_directories(layout.dataFolder / "sound.dll");
    EXPECT_EQ(layout.ResourceLibrary("icons.dll"), layout.dataFolder / "icons.dll");
    // A folder of that name is no library.
    EXPECT_EQ(layout.ResourceLibrary("sound.dll"), shared / "sound.dll");

    // The shared copies are written only now, so the lookup of sound.dll above had to name the
    // shared path before any file lay there. The state is built after them and must find the sound
    // library despite the folder of the same name.
    WriteFile(shared / "icons.dll", "shipped");
    WriteFile(shared / "sound.dll", "shipped");
    const WorkingState state(layout);
    EXPECT_TRUE(state.IconsAvailable());
    EXPECT_TRUE(state.SoundAvailable());
}

TEST_F(ProgramLayoutTest, AFreshInstallOffersTheSharedLibraries) {
    const ProgramLayout layout = DecideLayout(bin, user);
    EXPECT_FALSE(WorkingState(layout).IconsAvailable());
    WriteFile(shared / "icons.dll", "shipped");
    // A new state is built once the file exists, so the test holds whether a state looks for its
    // libraries at construction or at each question.
    const WorkingState state(layout);
    EXPECT_TRUE(state.IconsAvailable());
    EXPECT_FALSE(state.SoundAvailable());
}

TEST_F(ProgramLayoutTest, UserFoldersAreCreatedWithTheirParents) {
    const UserFolders here{"", (root / "a" / "config").string(), (root / "b" / "data").string()};
    const ProgramLayout layout = DecideLayout(bin, here);
    CreateConfigFolder(layout);
    CreateDataFolder(layout);
    struct stat status {};
    // The configuration folder must be open to its owner alone. The mask below drops the file type
    // bits that st_mode also carries.
    ASSERT_EQ(::stat(layout.configFolder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_directory(layout.dataFolder));
    // Existing folders are left as they are.
    EXPECT_NO_THROW(CreateConfigFolder(layout));
    EXPECT_NO_THROW(CreateDataFolder(layout));
}

TEST_F(ProgramLayoutTest, AFileInTheWayOfAUserFolderIsAnError) {
    // The data folder would be data/velotrap, so creating it has to pass through this regular file
    // and fails.
    WriteFile(root / "data", "a file");
    const UserFolders here{"", (root / "config").string(), (root / "data").string()};
    const ProgramLayout layout = DecideLayout(bin, here);
    try {
        CreateDataFolder(layout);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find((root / "data").string()), std::string::npos)
            << error.what();
    }
}

TEST_F(ProgramLayoutTest, APortableProgramCreatesNoFolders) {
    // The folder "gone" is never made, so a single folder created by either call would show in the
    // last check.
    const ProgramLayout layout = PortableLayout(root / "gone");
    CreateConfigFolder(layout);
    CreateDataFolder(layout);
    EXPECT_FALSE(fs::exists(root / "gone"));
}

}  // namespace
}  // namespace velotrap
