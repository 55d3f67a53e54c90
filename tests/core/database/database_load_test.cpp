/*
 * Checks how a WorkingState turns a database file into category lines and rejected lines, and what
 * a failed load leaves behind. A test writes bytes into its own temporary directory, loads them,
 * then reads back the filed lines, the rejected lines, the save flag and the summary. One state is
 * kept through a test when the subject is what survives from load to load; several table tests
 * build a new state per case instead. The order pinned down is reset, opening the file, header,
 * records, so how far a load got decides what is kept.
 */
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/database/line_rules.h"
#include "core/database/working_state.h"
#include "core/error.h"
#include "core/text/cp1251.h"
#include "support/child_process.h"
#include "support/line_lists.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using Lines = std::vector<std::string>;

// Ends in CR LF, so that a test can append records directly. It counts as a line in the progress
// figures.
const std::string kHeader = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n";

// The fixture's state lives through the whole test, so a second Load shows what the first one left
// in place.
class LoadTest : public ::testing::Test {
protected:
    // Overwrites the same file on each call and loads it into the shared state. The file stays on
    // disk afterwards, and some tests load it again into a fresh state.
    LoadOutcome Load(const std::string& bytes, const LoadHooks& hooks = {}) {
        testing::WriteFile(file, bytes);
        return state.Load(file, hooks);
    }
    // Joins the category rows in row order, so an empty result proves that no row holds a line,
    // whichever type the records had.
    Lines AllPoiLines() const {
        Lines all;
        for (std::size_t row = 0; row < kCategoryCount; ++row) {
            for (const auto& line : testing::LinesOf(state.CategoryLines(row))) {
                all.push_back(line);
            }
        }
        return all;
    }

    // Declared first because the two members below are initialised from it, in declaration order.
    // Destruction runs the other way, so the state is gone before the directory object is.
    testing::TempDir dir;
    std::filesystem::path file = dir / "SpeedCam.txt";
    WorkingState state{dir.path()};
};

// One line of input and where it must end up. With both lists empty the line is dropped silently:
// neither filed nor kept as rejected.
struct LineCase {
    const char* form;
    std::string line;
    Lines poiLines;  // what is filed (all in row 0 here)
    Lines rejected;
};

// A filed line is built from the record's second, third and fifth fields and the comment:
// "1,1,2,1,60,0,0//cam" has X 1, Y 2 and speed 60 and becomes 1,2,cam@60,"[cam]". The fourth
// field, 1, chooses row 0. A line is rejected when no separator is found or nothing at all follows
// it; blanks after "//" do count as a comment, which is trimmed to nothing and replaced by the
// placeholder text.
TEST_F(LoadTest, EachFormOfLineHasItsOutcome) {
    const LineCase cases[] = {
        {"empty", "", {}, {}},
        {"record // comment", "1,1,2,1,60,0,0//cam", {"1,2,cam@60,\"[cam]\""}, {}},
        {"record // and nothing after", "1,1,2,1,60,0,0//", {}, {"1,1,2,1,60,0,0//"}},
        {"record // and only blanks",
         "1,1,2,1,60,0,0//  ",
         {Utf8ToCp1251("1,2,Нет комментария @60,\"[Нет комментария ---]\"")},
         {}},
        {"record alone", "1,1,2,1,60,0,0", {}, {"1,1,2,1,60,0,0"}},
        {"record, blank, comment",
         "1,1,2,1,60,0,0 cam here",
         {"1,2,cam here@60,\"[cam here]\""},
         {}},
        {"leading blank", " 1,1,2,1,60,0,0", {}, {}},
        {"only blanks", "   ", {}, {}},
        {"record, backslash pair, comment",
         "1,1,2,1,60,0,0\\\\cam",
         {"1,2,\\\\cam@60,\"[\\\\cam]\""},
         {}},
        {"five fields and a backslash pair lose the speed", "1,1,2,1,60\\\\cam", {}, {}},
        {"exactly five fields and a comment", "1,1,2,1,60//cam", {"1,2,cam@60,\"[cam]\""}, {}},
        {"backslash pair in the comment", "1,1,2,1,60,0,0//a\\\\b", {"1,2,a\\@60,\"[a\\]\""}, {}},
        {"blank and backslash pair: the pair wins",
         "1,1,2,1,60,0,0 x\\\\y",
         {"1,2,\\\\y@60,\"[\\\\y]\""},
         {}},
        {"// and comment only", "//cam", {}, {}},
        {"// twice", "1,1,2,1,60,0,0//a//b", {"1,2,a@60,\"[a]\""}, {}},
        {"//// gives an empty comment",
         "1,1,2,1,60,0,0////b",
         {Utf8ToCp1251("1,2,Нет комментария @60,\"[Нет комментария ---]\"")},
         {}},
        {"tab instead of a blank", "1,1,2,1,60,0,0\tcam", {}, {"1,1,2,1,60,0,0\tcam"}},
        {"// alone", "//", {}, {"//"}},
        {"blank rule with // later", "1,1,2,1,60,0,0 x//y", {"1,2,y@60,\"[y]\""}, {}},
    };
    // The placeholder is expected in Cyrillic letters, so the mode that leaves Cyrillic as it is
    // has to be set.
    LoadHooks russian;
    russian.commentMode = [] { return CommentMode::Russian; };
    for (const auto& c : cases) {
        WorkingState fresh(dir.path());
        // The second record has type 2 and lands in row 1. It shows that reading went on after the
        // line under test, without disturbing the row 0 lists compared below.
        testing::WriteFile(file, kHeader + c.line + "\r\n1,9,9,2,5,0,0//end\r\n");
        EXPECT_EQ(fresh.Load(file, russian), LoadOutcome::Loaded) << c.form;
        EXPECT_EQ(testing::LinesOf(fresh.CategoryLines(0)), c.poiLines) << c.form;
        EXPECT_EQ(testing::LinesOf(fresh.RejectedLines()), c.rejected) << c.form;
        EXPECT_EQ(fresh.CategoryLines(1).size(), 1u) << c.form << ": the next line is read";
    }
}

// The header is given without its line end; the test adds that and one valid record.
struct HeaderCase {
    std::string header;
    bool accepted;
};

// The first character is dropped before the fields are counted.
// ",,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION" thus becomes an empty piece and six names, which makes
// seven, while ",,IDX,X,..." still has eight and is refused. Names are not compared: "IDX" has
// lost its first letter by then and passes.
TEST_F(LoadTest, AcceptsOnlyHeadersOfSevenFields) {
    const HeaderCase cases[] = {
        {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", true},
        {"IDX,X,Y,TYPE,SPEED,DIRTYPE", false},
        {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,EXTRA", false},
        {",IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", true},  // the first character is dropped
        {",,IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", false},
        {",,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", true},  // eight pieces as written
        {"fields=IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION", true},
        {"IDX,X,Y=1,TYPE,SPEED,DIRTYPE,DIRECTION", false},
        {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,", true},  // a trailing comma adds no piece
        {"", false},
        {"=", false},
    };
    for (const auto& c : cases) {
        // A new state starts with saving off, so an accepted header has to switch it on; a state
        // reused from the case before could hide that.
        WorkingState fresh(dir.path());
        testing::WriteFile(file, c.header + "\r\n1,1,2,1,60,0,0//x\r\n");
        const auto outcome = fresh.Load(file, {});
        EXPECT_EQ(outcome == LoadOutcome::Loaded, c.accepted) << c.header;
        EXPECT_EQ(fresh.SaveEnabled(), c.accepted) << c.header;
        if (!c.accepted) {
            EXPECT_EQ(outcome, LoadOutcome::HeaderRefused) << c.header;
            EXPECT_TRUE(fresh.CategoryLines(0).empty()) << c.header;
        }
    }
}

// The tab is no separator, so the first file gives one rejected line, kept whole with its tab. A
// refused header then empties the categories and switches saving off, but leaves that older list
// alone.
TEST_F(LoadTest, RefusedHeaderKeepsTheRejectedLinesOfTheLastFile) {
    Load(kHeader + "no-comment\t\r\n");
    ASSERT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"no-comment\t"});
    EXPECT_TRUE(state.SaveEnabled());
    EXPECT_EQ(Load("A,B\r\n1,1,2,1,60,0,0//x\r\n"), LoadOutcome::HeaderRefused);
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"no-comment\t"});
    EXPECT_FALSE(state.SaveEnabled());
    EXPECT_TRUE(AllPoiLines().empty());
}

// A header with no records is a third outcome beside loaded and refused: the categories and the
// rejected lines are emptied, while the save flag is not touched. The test therefore looks at it
// from both sides, on in the used state and off in a new one.
TEST_F(LoadTest, HeaderAloneEmptiesTheRejectedLinesAndKeepsSaving) {
    Load(kHeader + "1,1,2,1,60,0,0//x\r\nrejected\r\n");
    ASSERT_TRUE(state.SaveEnabled());
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    LoadHooks hooks;
    hooks.progress = [&](std::size_t position, std::size_t upper, bool) {
        progress.emplace_back(position, upper);
    };
    EXPECT_EQ(Load(kHeader, hooks), LoadOutcome::HeaderOnly);
    EXPECT_TRUE(state.RejectedLines().empty());
    EXPECT_TRUE(AllPoiLines().empty());
    EXPECT_TRUE(state.SaveEnabled()) << "a header alone leaves saving as it was";
    // The header is the only line, so the upper bound is 1 and the single report is already the
    // final one.
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    EXPECT_TRUE(state.GetSummary().CellEmpty(0, 0));

    // The file still holds the header alone from the load above.
    WorkingState fresh(dir.path());
    fresh.Load(file, {});
    EXPECT_FALSE(fresh.SaveEnabled());
}

// The upper bound is the number of lines with the header included: 1 + 24 records = 25. Positions
// run from 1 to 25 without a gap, and the flag for handling messages is set at 10 and 20 only, not
// at the closing report.
TEST_F(LoadTest, ReportsProgressAtEveryLineAndMessagesAtEveryTenth) {
    std::string bytes = kHeader;
    // Starts at 1, so 24 records are added and the header makes 25 lines.
    for (int i = 1; i < 25; ++i) {
        bytes += "1,1,2,1,60,0,0//x\r\n";
    }
    std::vector<std::size_t> positions;
    std::vector<std::size_t> messageLines;
    LoadHooks hooks;
    hooks.progress = [&](std::size_t position, std::size_t upper, bool processMessages) {
        EXPECT_EQ(upper, 25u);
        positions.push_back(position);
        if (processMessages) {
            messageLines.push_back(position);
        }
    };
    Load(bytes, hooks);
    ASSERT_EQ(positions.size(), 25u);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(positions[i], i + 1);
    }
    EXPECT_EQ(positions.back(), 25u);
    EXPECT_EQ(messageLines, (std::vector<std::size_t>{10, 20}));
}

// The mode may change while a load is running, so a record has to use the answer given for it and
// not one remembered from the start. Four questions for four records also show that the header
// asks none.
TEST_F(LoadTest, AsksForTheCommentModeBeforeEveryRecord) {
    std::string bytes = kHeader;
    for (int i = 0; i < 4; ++i) {
        bytes += Utf8ToCp1251("1,1,2,1,60,0,0//Щ\r\n");
    }
    int asked = 0;
    LoadHooks hooks;
    // Questions 1 and 2 are answered with Russian, 3 and 4 with Translit. The change therefore
    // falls between lines[1], which keeps the byte 0xD9, and lines[2], where the same letter is
    // spelt "Shch".
    hooks.commentMode = [&] { return ++asked > 2 ? CommentMode::Translit : CommentMode::Russian; };
    Load(bytes, hooks);
    EXPECT_EQ(asked, 4);
    const Lines lines = testing::LinesOf(state.CategoryLines(0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "1,2,\xD9@60,\"[\xD9]\"");
    EXPECT_EQ(lines[2], "1,2,Shch@60,\"[Shch]\"");
}

// A type that is no number stops the load with an exception, unlike a line without a comment,
// which is only set aside. What was filed and rejected before it stays, nothing after it is read,
// and saving is on.
TEST_F(LoadTest, ConversionErrorEndsTheLoadAtThatLine) {
    int refreshes = 0;
    state.GetSummary().SetChangedHandler([&] { ++refreshes; });
    std::size_t lastPosition = 0;
    LoadHooks hooks;
    hooks.progress = [&](std::size_t position, std::size_t, bool) { lastPosition = position; };
    testing::WriteFile(file, kHeader +
                                 "1,1,2,1,60,0,0//a\r\n"
                                 "rejected\r\n"
                                 "1,1,2,radar,60,0,0//b\r\n"
                                 "1,1,2,1,60,0,0//c\r\n"
                                 "later\r\n");
    // Counting restarts here so that only refreshes caused by the load are seen.
    refreshes = 0;
    try {
        state.Load(file, hooks);
        // FAIL leaves the test function at once, so the checks below run only when the expected
        // error was thrown.
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'radar' is not a valid integer value");
    }
    EXPECT_EQ(AllPoiLines(), Lines{"1,2,a@60,\"[a]\""});
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"rejected"});
    // The bad record is the third line after the header, and no later position is reported.
    EXPECT_EQ(lastPosition, 3u);
    EXPECT_TRUE(state.SaveEnabled());
    // The summary must be released on the way out of the exception too; left suspended, it would
    // not redraw for later changes.
    EXPECT_FALSE(state.GetSummary().Suspended());
    EXPECT_EQ(state.GetSummary().CellText(0, 0), "1");
    EXPECT_GE(refreshes, 1) << "the summary shows the counts so far";
}

// Redrawing is held back while records are being filed, so the cost of a redraw does not grow with
// the number of lines: 50 records still give two refreshes.
TEST_F(LoadTest, RedrawsTheSummaryOnceForAWholeLoad) {
    int refreshes = 0;
    state.GetSummary().SetChangedHandler([&] { ++refreshes; });
    std::string bytes = kHeader;
    for (int i = 0; i < 50; ++i) {
        bytes += "1,1,2,1,60,0,0//x\r\n";
    }
    testing::WriteFile(file, bytes);
    refreshes = 0;
    LoadHooks hooks;
    hooks.progress = [&](std::size_t position, std::size_t upper, bool) {
        // There are 51 lines. The first and the last report are left out, and positions 2 to 50
        // must find the summary suspended.
        if (position > 1 && position < upper) {
            EXPECT_TRUE(state.GetSummary().Suspended());
        }
    };
    state.Load(file, hooks);
    EXPECT_EQ(refreshes, 2) << "once for the reset, once when the conversion pass ends";
    EXPECT_EQ(state.GetSummary().CellText(0, 0), "50");
}

// The reset comes before the file is opened, so even a wrong path costs the loaded lines and the
// ticks. The rejected lines and the save flag are not part of that reset and keep their values.
TEST_F(LoadTest, FilesThatCannotBeReadEndTheLoadAfterTheReset) {
    Load(kHeader + "1,1,2,1,60,0,0//x\r\nrejected\r\n");
    state.GetSummary().SetTicked(0, true);
    try {
        state.Load(dir / "missing.txt", {});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos);
    }
    EXPECT_TRUE(AllPoiLines().empty());
    EXPECT_FALSE(state.GetSummary().Ticked(0));
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"rejected"});
    EXPECT_TRUE(state.SaveEnabled());

    try {
        Load("");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (0)");
    }
    EXPECT_EQ(testing::LinesOf(state.RejectedLines()), Lines{"rejected"});
}

// LF ends the header, a lone CR ends record a, and CR LF ends record b. Record c is cut off by the
// NUL instead of a line end and is filed all the same.
TEST_F(LoadTest, ReadsEveryKindOfLineEndAndStopsAtNul) {
    Load(
        std::string("IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\n1,1,2,1,60,0,0//a\r1,1,2,1,60,0,0//b"
                    "\r\n1,1,2,1,60,0,0//c\0\r\n1,1,2,1,60,0,0//d\r\n",
                    100));
    EXPECT_EQ(testing::LinesOf(state.CategoryLines(0)),
              (Lines{"1,2,a@60,\"[a]\"", "1,2,b@60,\"[b]\"", "1,2,c@60,\"[c]\""}));
}

// Gives the error text as a value, so that tests can compare it and a child process can hand it
// back. "loaded" means only that no Error was thrown: the LoadOutcome is dropped, so callers check
// the filed lines as well.
std::string LoadError(WorkingState& state, const std::filesystem::path& file,
                      const LoadOptions& options = {}) {
    try {
        state.Load(file, {}, options);
        return "loaded";
    } catch (const Error& error) {
        return error.what();
    }
}

// Special files must be turned away before anything is read from them: a FIFO without a writer can
// block its reader, and /dev/zero never ends.
TEST_F(LoadTest, ReadsOnlyRegularFiles) {
    // Files one record first, so that the first path below has something for the reset to clear.
    Load(kHeader + "1,1,2,1,60,0,0//x\r\n");
    const auto fifo = dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto socketPath = dir / "socket.txt";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and one byte is held back, so the copied path keeps its closing NUL
    // even at full length.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the directory. Opening such an entry as a file
    // fails with the "No such device or address" error.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const std::pair<std::filesystem::path, const char*> cases[] = {
        {fifo, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {socketPath, "No such device or address"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(LoadError(state, path), "Cannot open file \"" + path.string() + "\". " + reason);
        EXPECT_TRUE(AllPoiLines().empty()) << path << ": the reset has happened";
    }
    ::close(listener);
}

TEST_F(LoadTest, RefusesFilesLargerThanTheLimit) {
    const std::string bytes = kHeader + "1,1,2,1,60,0,0//x\r\n";
    testing::WriteFile(file, bytes);
    LoadOptions options;
    // The limit is inclusive: a file of exactly this many bytes loads, and one byte less in the
    // limit refuses it.
    options.maxBytes = bytes.size();
    EXPECT_EQ(LoadError(state, file, options), "loaded");
    EXPECT_EQ(state.CategoryLines(0).size(), 1u);

    options.maxBytes = bytes.size() - 1;
    EXPECT_EQ(LoadError(state, file, options),
              "Cannot open file \"" + file.string() + "\". File too large");
    EXPECT_TRUE(AllPoiLines().empty());

    // The text ends at its first NUL: what follows it is no line, not even a rejected one.
    const std::string withTail = bytes + std::string(1, '\0') + std::string(1000, 'x');
    testing::WriteFile(file, withTail);
    options.maxBytes = withTail.size();
    EXPECT_EQ(LoadError(state, file, options), "loaded");
    EXPECT_EQ(state.CategoryLines(0).size(), 1u);
    EXPECT_TRUE(state.RejectedLines().empty());
    // But the limit is the file's size, checked before it is read: what lies after the NUL
    // is not read, yet it counts.
    options.maxBytes = withTail.size() - 1;
    EXPECT_EQ(LoadError(state, file, options),
              "Cannot open file \"" + file.string() + "\". File too large");

    // A sparse file of 3 GiB would read as an empty text at once; its size refuses it first.
    std::filesystem::resize_file(file, std::uintmax_t{3} << 30);
    EXPECT_EQ(LoadError(state, file), "Cannot open file \"" + file.string() + "\". File too large");
}

#if defined(__SANITIZE_ADDRESS__)
// A constant rather than a conditional around the test, so that the test body is compiled in both
// kinds of build.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A database too large for the memory the program may take fails with a message, in a child
// process whose address space is limited.
TEST_F(LoadTest, DatabaseBeyondTheMemoryGivesAnError) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
    }
    // 1.5 GiB has to stay within the default size limit and above the 1 GiB of address space
    // allowed below. Past the size limit, the load would report a file too large and never reach
    // the allocation.
    constexpr off_t kSize = off_t{1536} << 20;
    {
        testing::WriteFile(file, kHeader);
        ASSERT_EQ(::truncate(file.c_str(), kSize), 0);  // sparse: no disk space taken
    }
    // The limit applies to the whole process and, with the hard value lowered too, an ordinary
    // process cannot raise it again. A child takes it instead, and only its result text comes
    // back.
    const std::string result = testing::RunInChild([&] {
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        return LoadError(state, file);
    });
    EXPECT_EQ(result, "Cannot open file \"" + file.string() + "\". Cannot allocate memory");
}

// Even an encoding chosen by the caller does not override the refusal; otherwise the text would
// end at the NUL after its first letter.
TEST_F(LoadTest, Utf16DatabasesAreRefusedAsSuchInEveryEncoding) {
    std::string little = "\xFF\xFE";
    for (const char c : kHeader) {
        // Appends the low byte, then a zero high byte, which is the little-endian form of an ASCII
        // character.
        little += {c, '\0'};
    }
    testing::WriteFile(file, little);
    for (const TextEncoding encoding :
         {TextEncoding::Auto, TextEncoding::Cp1251, TextEncoding::Utf8}) {
        try {
            state.Load(file, {}, LoadOptions{encoding});
            // Unlike FAIL this does not leave the function, so the remaining encodings are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), kUtf16DatabaseMessage);
        }
        EXPECT_FALSE(state.SaveEnabled());
    }
}

// The lines loaded from the code page 1251 bytes are the yardstick. Each other form of the same
// text must give the same filed and rejected lines, whether its encoding is detected or chosen.
TEST_F(LoadTest, Utf8DatabasesLoadAsTheirCodePage1251Form) {
    const std::string utf8 =
        "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n"
        "1,1,2,1,60,0,0//Радар---ул. Щорса\r\n"
        "1,1,2,1,60,0,0//Ёлки № 5 日本\r\n"
        "без комментария\r\n";
    const std::string cp1251 = Utf8ToCp1251(utf8);
    LoadHooks russian;
    russian.commentMode = [] { return CommentMode::Russian; };
    Load(cp1251, russian);
    const Lines expected = testing::LinesOf(state.CategoryLines(0));
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(expected[1], Utf8ToCp1251("1,2,Ёлки № 5 ??@60,\"[Ёлки № 5 ??]\""));
    const Lines rejected = testing::LinesOf(state.RejectedLines());

    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8", utf8, TextEncoding::Auto},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8, TextEncoding::Auto},
        {"UTF-8 chosen", utf8, TextEncoding::Utf8},
        {"code page 1251", cp1251, TextEncoding::Auto},
        {"code page 1251 chosen", cp1251, TextEncoding::Cp1251},
    };
    for (const auto& c : cases) {
        testing::WriteFile(file, c.bytes);
        LoadOptions options;
        options.encoding = c.encoding;
        WorkingState fromFile(dir.path());
        EXPECT_EQ(fromFile.Load(file, russian, options), LoadOutcome::Loaded) << c.name;
        EXPECT_EQ(testing::LinesOf(fromFile.CategoryLines(0)), expected) << c.name;
        EXPECT_EQ(testing::LinesOf(fromFile.RejectedLines()), rejected) << c.name;
        WorkingState fromBytes(dir.path());
        // The same bytes without a file in between must be decoded and filed alike.
        fromBytes.LoadBytes(c.bytes, russian, c.encoding);
        EXPECT_EQ(testing::LinesOf(fromBytes.CategoryLines(0)), expected) << c.name;
    }

    // Taken as code page 1251, UTF-8 stays as its bytes; code page 1251 as UTF-8 is all "?".
    LoadOptions asCp1251;
    asCp1251.encoding = TextEncoding::Cp1251;
    testing::WriteFile(file, utf8);
    state.Load(file, russian, asCp1251);
    // "1,2," takes 4 bytes, and the five Cyrillic letters take two bytes each in UTF-8, so the
    // name is the 10 bytes from offset 4.
    EXPECT_EQ(state.CategoryLines(0)[0].substr(4, 10), std::string("Радар"));
    LoadOptions asUtf8;
    asUtf8.encoding = TextEncoding::Utf8;
    testing::WriteFile(file, cp1251);
    state.Load(file, russian, asUtf8);
    // In code page 1251 the name is five bytes, none of which forms valid UTF-8 with its
    // neighbour. Each turns into "?", giving 4 + 5 = 9 characters.
    EXPECT_EQ(state.CategoryLines(0)[0].substr(0, 9), "1,2,?????");
}

TEST_F(LoadTest, ResetStartsTheStateAfresh) {
    Load(kHeader + "1,1,2,1,60,0,0//x\r\n");
    state.GetSummary().SetTicked(3, true);
    EXPECT_FALSE(state.IconsAvailable());
    // The file appears only after the check above has found no icons. Two bytes are enough for it
    // to count, and with no sound file beside it the sound stays unavailable.
    testing::WriteFile(dir / "icons.dll", "MZ");
    state.Reset();
    EXPECT_TRUE(state.IconsAvailable());
    EXPECT_FALSE(state.SoundAvailable());
    EXPECT_TRUE(AllPoiLines().empty());
    EXPECT_FALSE(state.GetSummary().Ticked(3));
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        EXPECT_TRUE(state.GetSummary().CellEmpty(0, cell));
    }
}

}  // namespace
}  // namespace velotrap
