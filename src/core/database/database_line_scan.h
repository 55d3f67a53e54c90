#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/database/line_rules.h"

namespace velotrap {

// Cuts database text into lines as TextLineCursor does (at CR LF, LF alone or CR alone; the text
// ends at its first NUL) and each line as CutDatabaseLine does. The bytes the line rules look at
// are marked for a window of many lines at once, sixty-four bytes at a time, so that each byte is
// looked at once instead of once per search; a line longer than a window is cut on its own.
class DatabaseLineScan {
public:
    explicit DatabaseLineScan(std::string_view text);

    // The next line, or false when there is none left.
    bool Next(std::string_view& line);
    // CutDatabaseLine for the line Next gave last.
    bool Cut(CutLine& cut) const {
        return lineAt_ != std::string_view::npos && line_.size() < kShortLine ? CutShort(cut)
                                                                              : CutLong(cut);
    }

private:
    static constexpr std::size_t kWindowBlocks = 128;
    // One bit per byte of the window, its first byte the lowest bit of the first word, no bit
    // past its end; zero words follow the last block so that 128 bits can be read from any
    // byte of the window and the byte after it.
    using Marks = std::array<std::uint64_t, kWindowBlocks + 3>;

    // Lines shorter than this, nearly all, have their marks read in two words of each kind.
    static constexpr std::size_t kShortLine = 126;

    // Marks the window that starts at `from`.
    void Mark(std::size_t from);
    // Cut for a line shorter than kShortLine that ends in the window, and for the others.
    bool CutShort(CutLine& cut) const;
    bool CutLong(CutLine& cut) const;

    const char* text_;
    std::size_t size_;
    std::size_t next_ = 0;    // where the next line starts
    std::size_t base_ = 0;    // where the window starts
    std::size_t marked_ = 0;  // the window's length
    std::string_view line_;
    // Where the last line starts in the window, npos when it does not end in it.
    std::size_t lineAt_ = 0;

    // Where the window's lines end (CR, LF, NUL; CR LF at its CR), in order, the line that
    // starts at next_ at nextEnd_. Four places more than the window holds, written past the
    // last.
    std::array<std::uint16_t, kWindowBlocks * 64 + 4> lineEnds_;
    std::size_t endCount_ = 0;
    std::size_t nextEnd_ = 0;
    Marks backslashes_;  // where a pair of backslashes starts
    Marks slashes_;      // where a pair of slashes starts
    Marks commas_;
    Marks dashes_;  // where "---" starts
};

}  // namespace velotrap
