#include "core/database/line_rules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/database/line_cut.h"
#include "core/error.h"
#include "core/text/byte_marks.h"
#include "core/text/strings.h"

namespace velotrap {

namespace {

constexpr auto npos = std::string_view::npos;

// Where the bytes the line rules look at stand in sixteen bytes of a line: one bit per byte.
struct BlockMarks {
    std::uint32_t backslashes;
    std::uint32_t slashes;
    std::uint32_t commas;
    std::uint32_t dashes;
};

BlockMarks MarkBlock(const char* bytes) {
    return {MarkBytes(bytes, '\\'), MarkBytes(bytes, '/'), MarkBytes(bytes, ','),
            MarkBytes(bytes, '-')};
}

// The same for up to 64 bytes of a line from `at`, no bit set past the line's end. Only the
// line's bytes are read: its last bytes are read as the sixteen that end it, or copied when
// the line is shorter.
struct WindowMarks {
    std::uint64_t backslashes = 0;
    std::uint64_t slashes = 0;
    std::uint64_t commas = 0;
    std::uint64_t dashes = 0;
};

WindowMarks MarkWindow(std::string_view line, std::size_t at) {
    WindowMarks window;
    const std::size_t size = line.size();
    const std::size_t end = std::min(size, at + 64);
    for (std::size_t base = at; base < end; base += 16) {
        BlockMarks block;
        if (end - base >= 16) {
            block = MarkBlock(line.data() + base);
        } else if (size >= 16) {
            const unsigned shift = static_cast<unsigned>(16 - (end - base));
            block = MarkBlock(line.data() + size - 16);
            block = {block.backslashes >> shift, block.slashes >> shift, block.commas >> shift,
                     block.dashes >> shift};
        } else {
            char bytes[16] = {};
            std::memcpy(bytes, line.data() + base, end - base);
            block = MarkBlock(bytes);
        }
        const unsigned shift = static_cast<unsigned>(base - at);
        window.backslashes |= std::uint64_t{block.backslashes} << shift;
        window.slashes |= std::uint64_t{block.slashes} << shift;
        window.commas |= std::uint64_t{block.commas} << shift;
        window.dashes |= std::uint64_t{block.dashes} << shift;
    }
    return window;
}

// The starts of runs of `count` bytes `c` among the marks of a window at `at`; a run that goes
// on into the next window is checked on the line itself.
std::uint64_t Runs(std::uint64_t marks, std::string_view line, std::size_t at, char c,
                   unsigned count) {
    std::uint64_t runs = marks;
    for (unsigned i = 1; i < count; ++i) {
        runs &= marks >> i;
    }
    for (unsigned i = 65 - count; i < 64; ++i) {
        if ((marks >> i) & 1) {
            const std::size_t start = at + i;
            if (start + count <= line.size() &&
                line.substr(start, count).find_first_not_of(c) == std::string_view::npos) {
                runs |= std::uint64_t{1} << i;
            }
        }
    }
    return runs;
}

std::size_t Lowest(std::uint64_t bits, std::size_t at) {
    return at + static_cast<std::size_t>(std::countr_zero(bits));
}

// What the line rules need of a line, found in one pass over it: the separators, the first five
// commas, and where "---" starts in the first kDashWindows windows of 64 bytes. A blank is
// looked for only when the line has neither separator.
constexpr std::size_t kDashWindows = 4;

struct LineMarks {
    LineSeparators separators{npos, npos, npos};
    std::size_t commas[kCutFieldCount];
    std::size_t commaCount = 0;
    std::uint64_t dashRuns[kDashWindows] = {};
};

LineMarks MarkLine(std::string_view line) {
    LineMarks found;
    LineSeparators& separators = found.separators;
    for (std::size_t at = 0; at < line.size(); at += 64) {
        const WindowMarks marks = MarkWindow(line, at);
        if (separators.backslashes == npos) {
            if (const std::uint64_t pairs = Runs(marks.backslashes, line, at, '\\', 2)) {
                separators.backslashes = Lowest(pairs, at);
            }
        }
        for (std::uint64_t pairs =
                 separators.nextSlashes == npos ? Runs(marks.slashes, line, at, '/', 2) : 0;
             pairs != 0; pairs &= pairs - 1) {
            const std::size_t pair = Lowest(pairs, at);
            if (separators.slashes == npos) {
                separators.slashes = pair;
            } else if (pair >= separators.slashes + 2) {
                separators.nextSlashes = pair;
                break;
            }
        }
        for (std::uint64_t commas = marks.commas; commas != 0 && found.commaCount < kCutFieldCount;
             commas &= commas - 1) {
            found.commas[found.commaCount++] = Lowest(commas, at);
        }
        if (at / 64 < kDashWindows && marks.dashes != 0) {
            found.dashRuns[at / 64] = Runs(marks.dashes, line, at, '-', 3);
        }
    }
    return found;
}

// Where the first "---" at or after `from` starts, or npos; false when the marks do not reach
// that far and the line must be searched.
bool FirstDashes(const LineMarks& marks, std::size_t size, std::size_t from, std::size_t& found) {
    found = npos;
    for (std::size_t window = from / 64; window < kDashWindows; ++window) {
        std::uint64_t runs = marks.dashRuns[window];
        if (window == from / 64) {
            runs &= ~std::uint64_t{0} << (from % 64);
        }
        if (runs != 0) {
            found = Lowest(runs, window * 64);
            return true;
        }
    }
    return size <= kDashWindows * 64;
}

}  // namespace

bool SplitDatabaseLine(std::string_view line, std::string_view& record, std::string_view& comment) {
    return SplitAtSeparators(line, MarkLine(line).separators, record, comment);
}

bool CutDatabaseLine(std::string_view line, CutLine& cut) {
    const LineMarks marks = MarkLine(line);
    std::string_view record;
    std::string_view comment;
    if (!SplitAtSeparators(line, marks.separators, record, comment)) {
        return false;
    }
    const char* commas[kCutFieldCount];
    for (std::size_t i = 0; i < marks.commaCount; ++i) {
        commas[i] = line.data() + marks.commas[i];
    }
    CutTrimmedRecord(record, comment, commas, marks.commaCount, cut);
    // A "---" that starts in the comment lies in it whole: the byte after the comment is a
    // blank, a slash, a backslash or none.
    const auto commentStart = static_cast<std::size_t>(cut.comment.data() - line.data());
    std::size_t dashes = npos;
    if (!FirstDashes(marks, line.size(), commentStart, dashes)) {
        dashes = line.find("---", commentStart);
    }
    cut.nameLength =
        dashes < commentStart + cut.comment.size() ? dashes - commentStart : cut.comment.size();
    return true;
}

bool HeaderAccepted(std::string_view header) {
    constexpr std::size_t kHeaderFieldCount = 7;
    const auto equals = header.find('=');
    const std::string_view value = equals != std::string_view::npos
                                       ? header.substr(equals + 1)
                                       : header.substr(std::min<std::size_t>(1, header.size()));
    return SplitView(value, ",").size() == kHeaderFieldCount;
}

void RefuseUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw Error(std::string(kUtf16DatabaseMessage));
    }
}

bool ReadmissibleLine(std::string_view trimmed) {
    constexpr std::size_t kReadmittedFieldCount = 7;
    return SplitView(trimmed, ",").size() == kReadmittedFieldCount;
}

}  // namespace velotrap
