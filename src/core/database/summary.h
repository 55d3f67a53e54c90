#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/database/categories.h"

namespace velotrap {

// The columns of the summary: "Description", "Count" and the ten speed columns.
struct SummaryColumn {
    std::string_view caption;
    std::int32_t tag;
};

inline constexpr std::size_t kSummaryColumnCount = 12;
inline constexpr std::size_t kCellCount = kSummaryColumnCount;  // cell k is shown in column k + 1
inline constexpr std::size_t kFirstSpeedColumn = 2;

const std::array<SummaryColumn, kSummaryColumnCount>& SummaryColumns();

// The category rows of the summary: a tick and twelve cells each. A cell is empty or holds a
// count; cell 0 is the count cell, cells 1 to 10 the speed cells, cell 11 is never shown.
class Summary {
public:
    Summary();

    // Eleven unticked rows with empty cells.
    void Reset();

    bool Ticked(std::size_t row) const { return ticked_[row]; }
    void SetTicked(std::size_t row, bool ticked) { ticked_[row] = ticked; }

    bool CellEmpty(std::size_t row, std::size_t cell) const { return cells_[row][cell] < 0; }
    // The cell as shown: the empty text or the count in decimal.
    std::string CellText(std::size_t row, std::size_t cell) const;
    std::int64_t CellValue(std::size_t row, std::size_t cell) const;

    // Adds `times` to the row's cell under the first column whose tag equals the speed.
    void CountSpeed(std::size_t row, std::int32_t speed, std::int64_t times = 1);
    void SetCountCells(const std::array<std::int64_t, kCategoryCount>& counts);

    // Redrawing: between the outermost Suspend and its Resume, changes are shown once, when
    // that Resume comes. Outside any suspension every change is shown at once.
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    void Suspend() { ++suspended_; }
    void Resume();
    bool Suspended() const { return suspended_ > 0; }

private:
    void Changed();

    std::array<bool, kCategoryCount> ticked_{};
    std::array<std::array<std::int64_t, kCellCount>, kCategoryCount> cells_{};
    int suspended_ = 0;
    bool pendingChange_ = false;
    std::function<void()> changed_;
};

// The tags of the columns lie in this range.
inline constexpr std::int32_t kLowestSpeedTag = -1;
inline constexpr std::int32_t kHighestSpeedTag = 110;

// Speeds counted row by row and added to a summary at once: the converter counts a camera at a
// time, and a summary call for each costs more than the rest of the counting.
class SpeedTally {
public:
    void Count(std::size_t row, std::int32_t speed) {
        static_assert(kLowestSpeedTag == -1, "a speed's slot is the speed plus one");
        // Every speed outside the tags' range counts in the last slot, which adds to no cell.
        const std::uint32_t slot = static_cast<std::uint32_t>(speed) + 1u;
        ++counts_[row][slot < kSlots ? slot : kSlots];
    }
    // Adds the counts to the summary's cells and starts again from none.
    void AddTo(Summary& summary);

private:
    static constexpr std::uint32_t kSlots = kHighestSpeedTag - kLowestSpeedTag + 1;
    std::array<std::array<std::int64_t, kSlots + 1>, kCategoryCount> counts_{};
};

// Suspends the summary's redrawing for a scope; resumes on every path out of it.
class RedrawSuspension {
public:
    explicit RedrawSuspension(Summary& summary) : summary_(summary) { summary_.Suspend(); }
    ~RedrawSuspension() { summary_.Resume(); }
    RedrawSuspension(const RedrawSuspension&) = delete;
    RedrawSuspension& operator=(const RedrawSuspension&) = delete;

private:
    Summary& summary_;
};

}  // namespace velotrap
