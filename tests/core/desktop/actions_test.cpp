/*
 * These tests run the window's actions other than loading: readmitting rejected lines, saving
 * files and editing the connection. Each action goes through RunAction on the window model, which
 * reports to a recording view, and the tests compare the recorded calls. Errors raised inside an
 * action reach the view as an "error" call instead of leaving RunAction. Tests that look at the
 * whole call list first clear what start-up and loading recorded.
 */
#include <gtest/gtest.h>

#include "core/export/export_formats.h"
#include "model_fixture.h"

namespace velotrap::testing {
namespace {

// Starts each test with the sample database loaded: two lines rejected, category 0 filled, and no
// calls recorded yet.
class LoadedModel : public ModelTest {
protected:
    void SetUp() override {
        Started();
        Load(Database("SpeedCam.txt", SampleDatabase()));
        view.calls.clear();
    }
};

// Not a single call may be recorded, not even a fresh display of the unchanged list.
TEST_F(LoadedModel, ReadmittingWithoutASelectionDoesNothing) {
    Model().RunAction([this] { Model().ReadmitSelected(); });
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.rejectedShown.size(), 2u);
}

// Of the two lines, the one of type 1 goes to category 0, which grows by one. The other has type
// 106 and does not count there. "rejected 0 0" means that no shown line was kept and none is left.
TEST_F(LoadedModel, ReadmittedLinesAreFiledAndLeaveTheList) {
    const std::size_t fixed = Model().State().CategoryLines(0).size();
    view.selected = {0, 1};
    Model().RunAction([this] { Model().ReadmitSelected(); });
    EXPECT_TRUE(view.rejectedShown.empty());
    EXPECT_EQ(view.Calls("rejected"), std::vector<std::string>{"rejected 0 0"});
    EXPECT_EQ(Model().State().CategoryLines(0).size(), fixed + 1);
    EXPECT_TRUE(view.Calls("error").empty());
}

// The record has no comment, so loading puts it in the rejected list, and its type is found to be
// no number only on readmission. The database is in code page 1251, so the quoted field must be
// converted before it is shown. The box also ends the text with a full stop that the exception's
// own text lacks.
TEST_F(ModelTest, AReadmissionErrorIsShownInUtf8AndTheLinesStay) {
    Started();
    Load(Database("SpeedCam.txt",
                  {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", "1,37.61,55.75,абв,60,0,0"}));
    view.selected = {0};
    Model().RunAction([this] { Model().ReadmitSelected(); });
    EXPECT_EQ(view.Calls("error"),
              std::vector<std::string>{"error 'абв' is not a valid integer value."});
    EXPECT_EQ(view.rejectedShown.size(), 1u);
    EXPECT_EQ(Model().State().RejectedLines().size(), 1u);
}

// `folder` is the output folder below the program folder and also serves as the test's name
// suffix, so it must be unique and hold only letters, digits or underscores.
struct SaveCase {
    const char* format;
    const char* message;
    const char* folder;
};

// Inherits the loaded sample, so every format is saved from the same data.
class SaveFormat : public LoadedModel, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFormat, WritesTheTickedCategoriesAndSaysWhere) {
    const SaveCase& c = GetParam();
    Model().GetSummary().SetTicked(0, true);
    Model().RunAction([this, &c] { Model().SaveFiles(*FindFormat(c.format)); });
    // The empty last part gives the path a trailing separator, as in the text the view records.
    const std::filesystem::path where = folder / c.folder / "";
    // Comparing the whole list also proves that saving makes no other call, such as an error or a
    // question.
    EXPECT_EQ(view.calls,
              std::vector<std::string>{"files " + std::string(c.message) + " | " + where.string()});
    EXPECT_FALSE(FilesIn(where).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveFormat,
                         ::testing::Values(SaveCase{"csv", "Files created in folder CSV!", "csv"},
                                           SaveCase{"gpx", "Files created in folder GPX!", "gpx"},
                                           SaveCase{"kml", "Files created in folder KML!", "kml"},
                                           SaveCase{"ov2", "Files created in folder OV2!", "ov2"}),
                         [](const auto& info) { return std::string(info.param.folder); });

// The second camera has latitude 95.75, beyond the 90 degrees that exist. The export still
// succeeds with the first one, and the note is joined to the closing message by a line break, so
// there is one box and not two.
TEST_F(ModelTest, CamerasLeftOutAreNamedBelowTheClosingMessage) {
    Started();
    Load(Database("SpeedCam.txt",
                  {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", "1,37.61,55.75,1,60,0,0 //Москва",
                   "2,37.61,95.75,1,60,0,0 //Далеко"}));
    Model().GetSummary().SetTicked(0, true);
    view.calls.clear();
    Model().RunAction([this] { Model().SaveFiles(*FindFormat("gpx")); });
    EXPECT_EQ(view.calls,
              std::vector<std::string>{
                  "files Files created in folder GPX!\n1 camera left out: bad or out-of-range "
                  "coordinates | " +
                  (folder / "gpx" / "").string()});
}

TEST_F(ModelTest, AFailedExportIsShownInTheErrorBox) {
    Started();
    Load(Database("SpeedCam.txt", SampleDatabase()));
    Model().GetSummary().SetTicked(0, true);
    // The output folder's place is taken by a file.
    WriteFile(folder / "csv", "");
    view.calls.clear();
    Model().RunAction([this] { Model().SaveFiles(DefaultFormat()); });
    // One call in all, so a failed export does not also announce created files. The assertion also
    // guards the index below.
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_TRUE(view.calls[0].starts_with("error ")) << view.calls[0];
}

// The dialog itself returns nothing to the model. The callback changes `settings` while the dialog
// is open, and the model sees the change only by reading again afterwards: one reading at
// start-up, a second after the first dialog, a third after the next. Each reading must also reach
// the update client, whose proxy and address are checked here.
TEST_F(ModelTest, TheConnectionDialogIsFollowedByANewReading) {
    Started();
    view.onConnectionDialog = [this] {
        settings.useProxy = true;
        settings.proxy = {true, "proxy.example", 3128, "user", "secret"};
        settings.updateUrl = "http://mirror.test/update.txt";
    };
    Model().RunAction([this] { Model().EditConnection(); });
    EXPECT_EQ(view.calls, std::vector<std::string>{"connection " + folder.path().string() + " " +
                                                   (folder / "password.key").string()});
    EXPECT_EQ(readings.size(), 2u);
    EXPECT_TRUE(Model().CurrentSettings().useProxy);
    EXPECT_EQ(Model().Updates().Client().Proxy().host, "proxy.example");
    EXPECT_EQ(Model().Updates().Client().Proxy().port, 3128);
    EXPECT_EQ(Model().Updates().Local().Url, "http://mirror.test/update.txt");

    // However the dialog was left, the settings are read again: the proxy is off now.
    view.onConnectionDialog = [this] { settings = Settings{}; };
    // The defaults must replace the earlier proxy in the client, not just leave it unused, so host
    // and port are checked as emptied.
    Model().RunAction([this] { Model().EditConnection(); });
    EXPECT_EQ(readings.size(), 3u);
    EXPECT_EQ(Model().Updates().Client().Proxy().host, "");
    EXPECT_EQ(Model().Updates().Client().Proxy().port, 0);
}

// StartUp is not called here. Building the model alone must read nothing, and until the first
// reading no update check is wanted.
TEST_F(ModelTest, TheSettingsBeforeAnyReadingAskForNoCheck) {
    EXPECT_FALSE(Model().CurrentSettings().checkAtStartup);
    EXPECT_TRUE(readings.empty());
}

}  // namespace
}  // namespace velotrap::testing
