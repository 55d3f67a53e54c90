/*
 * These tests follow a database load through the window model, from the file dialog to the final
 * state of the controls. While it reads lines, the load now and then lets the view process events,
 * and the tests use that moment, through onEvents, to inspect the controls, change the comment
 * language or close the window. They also check how the load ends when it is cancelled, refused or
 * fails.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "model_fixture.h"
#include "support/line_lists.h"

namespace velotrap::testing {
namespace {

using namespace std::chrono_literals;

// Tells transliterated comments from Russian ones, whose letters are bytes from 0x80 up in code
// page 1251. The cast is needed because a signed char would make those bytes negative and so less
// than 0x80.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST_F(ModelTest, ACancelledFileDialogChangesNothing) {
    Started();
    view.chosenFile = std::nullopt;
    Model().RunAction([this] { Model().LoadDatabase(); });
    EXPECT_EQ(view.calls, std::vector<std::string>{"choose"});
}

TEST_F(ModelTest, ALoadHoldsTheActionsOffThenEnablesSaving) {
    Started();
    std::vector<ControlStates> duringRounds;
    // Takes a copy of the controls in each event round, the only time a test can see them during
    // the load.
    view.onEvents = [this, &duringRounds] { duringRounds.push_back(view.enabled); };
    Load(Database("SpeedCam.txt", LongDatabase(30)));
    ASSERT_FALSE(duringRounds.empty());
    for (const ControlStates& states : duringRounds) {
        EXPECT_FALSE(states.load || states.save || states.readmit || states.connection);
    }
    // Icons and sound stay off because the program folder has no library for them.
    EXPECT_EQ(view.enabled, (ControlStates{true, true, true, true, false, false}));
    EXPECT_FALSE(Model().Loading());
    EXPECT_EQ(Model().State().CategoryLines(0).size(), 30u);
    // The bar ends on the last line.
    EXPECT_EQ(view.Calls("progress").back(), "progress 31/31 last");
    EXPECT_TRUE(view.Calls("error").empty());
    EXPECT_TRUE(view.Calls("message").empty());
}

TEST_F(ModelTest, TheRejectedLinesOfTheFileReplaceThoseBefore) {
    Started();
    Load(Database("SpeedCam.txt", SampleDatabase()));
    EXPECT_EQ(view.rejectedShown,
              (std::vector<std::string>{"7,39.70,47.23,1,110,1,0", "8,39.18,51.67,106,0,0,0"}));
    EXPECT_EQ(view.rejectedShown, testing::LinesOf(Model().State().RejectedLines()));

    Load(Database("Other.txt", {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", "9,1,2,1,60,0,0"}));
    EXPECT_EQ(view.rejectedShown, std::vector<std::string>{"9,1,2,1,60,0,0"});
}

// The header has three fields instead of seven. The message names SpeedCam.txt whatever the chosen
// file is called, here Bad.txt. Saving is compared with what the state allows, and the other
// actions must be free again.
TEST_F(ModelTest, ARefusedHeaderSaysSoAndKeepsTheRejectedLines) {
    Started();
    Load(Database("SpeedCam.txt", SampleDatabase()));
    const std::vector<std::string> before = view.rejectedShown;
    view.calls.clear();
    Load(Database("Bad.txt", {"IDX,X,Y", "1,37.61,55.75,1,60,1,90 //Москва"}));
    EXPECT_EQ(view.Calls("message"),
              std::vector<std::string>{"message Incorrect file SpeedCam.txt!"});
    EXPECT_EQ(view.rejectedShown, before);
    EXPECT_EQ(Model().Controls().save, Model().State().SaveEnabled());
    EXPECT_TRUE(view.enabled.load && view.enabled.readmit && view.enabled.connection);
}

// The file is never written, so opening it fails. The loading flag and the controls must recover
// from the error just as after a normal end.
TEST_F(ModelTest, AFileThatCannotBeReadShowsTheErrorAndFreesTheWindow) {
    Started();
    Load(folder / "missing.txt");
    const auto errors = view.Calls("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.txt"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].back(), '.');
    EXPECT_FALSE(Model().Loading());
    EXPECT_TRUE(view.enabled.load && view.enabled.readmit && view.enabled.connection);
}

TEST_F(ModelTest, EventRoundsComeAtTenthLinesNoOftenerThanTheInterval) {
    struct Case {
        std::chrono::microseconds interval;
        std::size_t rounds;
    };
    for (const Case& c : {Case{0us, 3}, Case{std::chrono::hours(1), 1}}) {
        // Clears the recorded calls, so each case counts only its own rounds.
        Started();
        Model().SetEventRoundInterval(c.interval);
        Load(Database("SpeedCam.txt", LongDatabase(35)));
        EXPECT_EQ(view.Calls("events").size(), c.rounds) << c.interval.count();
    }
}

TEST_F(ModelTest, TheCommentLanguageIsAskedBeforeEveryRecord) {
    Started();
    // The user chooses Russian while the load lets events run, at line 10.
    view.onEvents = [this] { view.commentMode = CommentMode::Russian; };
    Load(Database("SpeedCam.txt", LongDatabase(30)));
    const PoiLineStore& lines = Model().State().CategoryLines(0);
    ASSERT_EQ(lines.size(), 30u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(IsAscii(lines[i]), i < 9) << i;
    }
}

// The window closes in the first round, after the header and nine records. Those nine stay filed,
// the other records are not read, and no box appears.
TEST_F(ModelTest, ClosingTheWindowStopsALoadQuietly) {
    Started();
    view.onEvents = [this] { Model().WindowClosing(); };
    Load(Database("SpeedCam.txt", LongDatabase(2000)));
    EXPECT_EQ(Model().State().CategoryLines(0).size(), 9u);
    EXPECT_FALSE(Model().Loading());
    EXPECT_TRUE(view.Calls("error").empty());
    EXPECT_TRUE(view.Calls("message").empty());
}

// A close with no load running must not be remembered, or the next load would stop early.
TEST_F(ModelTest, ClosingOutsideALoadLeavesTheNextLoadWhole) {
    Started();
    Model().WindowClosing();
    Load(Database("SpeedCam.txt", LongDatabase(30)));
    EXPECT_EQ(Model().State().CategoryLines(0).size(), 30u);
}

}  // namespace
}  // namespace velotrap::testing
