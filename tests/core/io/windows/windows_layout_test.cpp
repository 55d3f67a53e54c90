// Where the program keeps its files on Windows: beside itself, unless the installer's marker
// lies there.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/program_folder.h"
#include "core/io/program_layout.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

// The two folders have different names, so a layout that mixed up configuration and data would
// show. The Cyrillic one also checks that the UTF-8 text is turned back into the same UTF-16 path.
UserFolders User(const fs::path& root) {
    UserFolders user;
    user.appData = PathToUtf8(root / "Roaming");
    user.localAppData = PathToUtf8(root / Utf8ToPath("Локальные"));
    return user;
}

TEST(WindowsLayoutTest, WithoutTheMarkerEverythingLiesBesideTheProgram) {
    TempDir root;
    // The user's folders are passed although they must go unused: without the marker, even valid
    // ones do not move anything.
    const ProgramLayout layout = DecideLayout(root.path(), User(root.path()));
    EXPECT_FALSE(layout.installed);
    EXPECT_EQ(layout.configFolder / "config.ini", root / "config.ini");
    EXPECT_EQ(layout.CsvFolder(), root / "csv" / "");
    EXPECT_EQ(layout.ResourceLibrary("icons.dll"), root / "icons.dll");
}

TEST(WindowsLayoutTest, TheMarkerSendsWhatIsWrittenToTheUsersFolders) {
    TempDir root;
    WriteFile(root / kInstalledMarker, "");
    const ProgramLayout layout = DecideLayout(root.path(), User(root.path()));
    EXPECT_TRUE(layout.installed);
    EXPECT_EQ(layout.configFolder / "config.ini", root / "Roaming" / "Velotrap" / "config.ini");
    EXPECT_EQ(layout.CsvFolder(), root.path() / Utf8ToPath("Локальные") / "Velotrap" / "csv" / "");
    // The user's folder holds no library yet, so the one beside the program is named; once a copy
    // is written there below, the same call must prefer it.
    EXPECT_EQ(layout.ResourceLibrary("icons.dll"), root / "icons.dll");
    CreateConfigFolder(layout);
    CreateDataFolder(layout);
    EXPECT_TRUE(fs::is_directory(layout.configFolder));
    EXPECT_TRUE(fs::is_directory(layout.dataFolder));
    WriteFile(layout.dataFolder / "icons.dll", "the user's own");
    EXPECT_EQ(layout.ResourceLibrary("icons.dll"), layout.dataFolder / "icons.dll");

    // The marker still lies in the root, so the program counts as installed and has nowhere to
    // write without the user's folders.
    UserFolders none;
    EXPECT_THROW(DecideLayout(root.path(), none), Error);
}

TEST(WindowsLayoutTest, TheProgramFindsItsOwnFile) {
    const fs::path program = ProgramFile();
    EXPECT_EQ(program.extension(), ".exe");
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_EQ(ProgramFolder(), program.parent_path());
}

}  // namespace
}  // namespace velotrap
