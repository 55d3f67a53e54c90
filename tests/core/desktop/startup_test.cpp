/*
 * These tests cover the model's start-up and the update check that may follow it. Start-up resets
 * the window, sets the caption, reads the settings and, if they ask for it, looks for a newer
 * version. A local test server plays the update site and serves both the version list and the
 * archive. The tests read the recorded view calls, the requests the server received and the files
 * left in the program folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/io/program_folder.h"
#include "core/update/own_version.h"
#include "model_fixture.h"
#include "support/http_test_server.h"

namespace velotrap::testing {
namespace {

// Built from the version of the running test program, so the expected caption needs no change when
// the version does.
std::string OwnCaption() {
    return "Velotrap (ver. " + VersionText(GetOwnVersion(ProgramFile())) + ")";
}

// A list that offers a version newer than any the program has.
std::string NewerList(const std::string& archiveUrl) {
    return "[velotrap]\r\n<ver>99.0.0.0</ver>\r\n<url>" + archiveUrl + "</url>\r\n[/velotrap]\r\n";
}

// The full list fixes the order: the reset comes first and the caption last. Saving is off as
// nothing is loaded, and icons and sound are off as their libraries are absent. The fixture turns
// the update check off, so no question or download follows.
TEST_F(ModelTest, StartUpResetsDisablesSavingCaptionsAndReadsTheSettings) {
    Model().StartUp();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"summary", "enabled 101100", "rebuild", "summary",
                                        "enabled 101100", "caption " + OwnCaption()}));
    EXPECT_EQ(Model().Caption(), OwnCaption());
    EXPECT_EQ(readings, (std::vector<std::vector<std::filesystem::path>>{
                            {folder.path(), folder / "password.key"}}));
    EXPECT_FALSE(Model().Controls().save);
}

TEST_F(ModelTest, ResetEnablesIconsAndSoundByTheirLibraries) {
    struct Case {
        bool icons;
        bool sound;
        ControlStates expected;
    };
    const Case cases[] = {
        {false, false, {true, false, true, true, false, false}},
        {true, false, {true, false, true, true, true, false}},
        {false, true, {true, false, true, true, false, true}},
        {true, true, {true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The folder is shared by all cases, so libraries left by the case before are removed
        // first. Removing a file that does not exist is no error.
        std::filesystem::remove(folder / "icons.dll");
        std::filesystem::remove(folder / "sound.dll");
        if (c.icons) {
            WriteFile(folder / "icons.dll", "MZ");
        }
        if (c.sound) {
            WriteFile(folder / "sound.dll", "MZ");
        }
        // Each Reset looks for the libraries anew. Two bytes of content are enough here to enable
        // a control.
        Model().RunAction([this] { Model().Reset(); });
        EXPECT_EQ(view.enabled, c.expected) << c.icons << c.sound;
        EXPECT_EQ(Model().Controls(), c.expected);
    }
}

// The caption is set before the settings are read, so it survives the failure. The update check
// comes after, so the server gets no request although the settings ask for a check and a newer
// version is on offer.
TEST_F(ModelTest, AFailingStepIsShownAndEndsTheStartUp) {
    // The list must contain the server's own address, which is known only once it exists. The
    // handler therefore holds a reference and asks for the address when a request arrives.
    TestServer server([&server](const std::string&) {
        return Reply("200 OK", NewerList(server.Url("/new.zip")));
    });
    settings.checkAtStartup = true;
    settings.updateUrl = server.Url("/update.txt");
    failReading = true;
    Model().StartUp();
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.back(), "error Cannot read the settings.");
    EXPECT_EQ(view.caption, OwnCaption());
    EXPECT_TRUE(server.Requests().empty());
}

// The expected boxes begin with the recording view's word for the call. The version is the one
// NewerList offers.
const std::string kQuestion = "ask Найдена новая версия: 99.0.0.0\nСкачать?";
// Incomplete on purpose: the test adds the line with the folder, which is known only at run time.
const std::string kSaved = "message Файл сохранен под именем Velotrap_NEW.zip";
const std::string kNoConnection =
    "message Нет соединения с сервером обновлений. Проверьте настройки программы.";

// One run of the update check: what the settings, server and user do, and what must come of it.
// `name` becomes the test's name suffix, so it must be unique and without spaces.
struct UpdateCase {
    const char* name;
    bool checkAtStartup;
    int listStatus;  // 200: the list offers a newer version
    bool answerYes;
    std::optional<std::uint64_t> cancelAt;
    // The boxes shown, in order.
    std::vector<std::string> boxes;
    bool archiveSaved;
};

class StartUpUpdate : public ModelTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(StartUpUpdate, AsksDownloadsAndReports) {
    const UpdateCase& c = GetParam();
    TestServer server([&server, &c](const std::string& request) {
        // Any request other than the one for the list is taken as the archive's.
        if (RequestLine(request).find("/update.txt") == std::string::npos) {
            return Reply("200 OK", "archive bytes");
        }
        if (c.listStatus != 200) {
            return Reply("404 Not Found", "");
        }
        return Reply("200 OK", NewerList(server.Url("/new.zip")));
    });
    settings.checkAtStartup = c.checkAtStartup;
    settings.updateUrl = server.Url("/update.txt");
    view.answerYes = c.answerYes;
    view.cancelAt = c.cancelAt;
    Model().StartUp();

    std::vector<std::string> boxes;
    for (const std::string& call : view.calls) {
        // Keeps only what the user would have to answer or close, leaving out captions, controls
        // and progress.
        if (call.starts_with("ask ") || call.starts_with("message ") ||
            call.starts_with("error ")) {
            boxes.push_back(call);
        }
    }
    std::vector<std::string> expected = c.boxes;
    for (std::string& box : expected) {
        if (box == kSaved) {
            box += "\nFolder: " + folder.path().string();
        }
    }
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(std::filesystem::exists(folder / "Velotrap_NEW.zip"), c.archiveSaved);
    if (c.archiveSaved) {
        EXPECT_EQ(ReadFile(folder / "Velotrap_NEW.zip"), "archive bytes");
    }
    // Holds for every case: after a finished download as after a cancelled one, no partial file
    // remains.
    EXPECT_FALSE(std::filesystem::exists(folder / "Velotrap_NEW.zip.part"));
    // With the check off, the server must not be contacted at all.
    EXPECT_EQ(server.Requests().empty(), !c.checkAtStartup);
    // The progress dialog is closed before any message and when the check ends.
    if (!view.Calls("download").empty()) {
        EXPECT_EQ(view.calls.back(), "end download");
        const auto message =
            std::find_if(view.calls.begin(), view.calls.end(),
                         [](const auto& call) { return call.starts_with("message"); });
        // The element before exists, since start-up records other calls before any message. In the
        // "Yes" case "end download" is thus recorded twice: once before the message and once as
        // the last call.
        if (message != view.calls.end()) {
            EXPECT_EQ(*(message - 1), "end download");
        }
    }
}

// "Cancelled" stops at the first progress report, as any count reaches 0, and shows no further
// box. "ListMissing" gets a 404, which is reported like a missing connection, and its `answerYes`
// is never used.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpUpdate,
    ::testing::Values(UpdateCase{"Off", false, 200, true, std::nullopt, {}, false},
                      UpdateCase{"No", true, 200, false, std::nullopt, {kQuestion}, false},
                      UpdateCase{"Yes", true, 200, true, std::nullopt, {kQuestion, kSaved}, true},
                      UpdateCase{"Cancelled", true, 200, true, 0, {kQuestion}, false},
                      UpdateCase{
                          "ListMissing", true, 404, true, std::nullopt, {kNoConnection}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, TheDownloadReportsItsProgressUntilCancelled) {
    // Five bytes of thirteen, then silence: only Cancel ends the download.
    TestServer server([&server](const std::string& request) {
        if (RequestLine(request).find("/update.txt") != std::string::npos) {
            return Reply("200 OK", NewerList(server.Url("/new.zip")));
        }
        return ScriptedReply{"HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\narchi", false, true};
    });
    // Must be set before Started, whose start-up reads the settings. That start-up makes no check,
    // so the one below is the only one.
    settings.updateUrl = server.Url("/update.txt");
    Started();
    // Reports of 0 bytes let the download go on, and the report of 5 ends it. The header promises
    // 13 bytes, so without the cancel the client would keep waiting for the other eight.
    view.cancelAt = 5;
    Model().RunAction([this] { Model().CheckUpdate(); });
    const auto downloads = view.Calls("download");
    ASSERT_FALSE(downloads.empty());
    // The size is known once the header is in.
    for (const std::string& call : downloads) {
        EXPECT_TRUE(call == "download 0/?" || call == "download 0/13" || call == "download 5/13")
            << call;
    }
    // No report may follow the one that was refused.
    EXPECT_EQ(downloads.back(), "download 5/13");
    EXPECT_EQ(view.calls.back(), "end download");
    EXPECT_FALSE(std::filesystem::exists(folder / "Velotrap_NEW.zip.part"));
}

}  // namespace
}  // namespace velotrap::testing
