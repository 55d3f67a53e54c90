/*
 * Keeps per-category counts in a grid where -1 marks an empty cell, and reports changes through
 * one handler. Speeds arrive singly through CountSpeed or in bulk from a SpeedTally. Each write to
 * the cells ends in Changed, which calls the handler at once or, while suspended, leaves one call
 * for the last Resume.
 */
#include "core/database/summary.h"

namespace velotrap {
namespace {

constexpr std::int64_t kEmpty = -1;

constexpr std::array<SummaryColumn, kSummaryColumnCount> kColumns{{
    {"Description", -1},
    {"Count", -1},
    {"5", 5},
    {"10", 10},
    {"20", 20},
    {"40", 40},
    {"50", 50},
    {"60", 60},
    {"70", 70},
    {"80", 80},
    {"90", 90},
    {"110", 110},
}};

}  // namespace

const std::array<SummaryColumn, kSummaryColumnCount>& SummaryColumns() {
    return kColumns;
}

Summary::Summary() {
    Reset();
}

void Summary::Reset() {
    ticked_.fill(false);
    for (auto& row : cells_) {
        row.fill(kEmpty);
    }
    Changed();
}

std::string Summary::CellText(std::size_t row, std::size_t cell) const {
    return CellEmpty(row, cell) ? std::string() : std::to_string(cells_[row][cell]);
}

std::int64_t Summary::CellValue(std::size_t row, std::size_t cell) const {
    return CellEmpty(row, cell) ? 0 : cells_[row][cell];
}

namespace {

// The first column from "Count" on whose tag is the speed, or 0 for none, by the speed plus
// one: every camera looks its column up instead of searching the captions.
constexpr auto kColumnsBySpeed = [] {
    std::array<std::uint8_t, kHighestSpeedTag - kLowestSpeedTag + 1> columns{};
    // Runs from the last column down, so the lowest column with a given tag wins: -1 ends at
    // column 1, "Count". Column 0 stays out because 0 means no column.
    for (std::size_t column = kColumns.size() - 1; column >= 1; --column) {
        columns[static_cast<std::size_t>(kColumns[column].tag - kLowestSpeedTag)] =
            static_cast<std::uint8_t>(column);
    }
    return columns;
}();

}  // namespace

void Summary::CountSpeed(std::size_t row, std::int32_t speed, std::int64_t times) {
    if (speed < kLowestSpeedTag || speed > kHighestSpeedTag) {
        return;
    }
    const std::size_t column = kColumnsBySpeed[static_cast<std::size_t>(speed - kLowestSpeedTag)];
    if (column == 0) {
        return;
    }
    // Cell k is shown in column k + 1: speed 60 reads slot 61, gets column 7 and adds to cell 6.
    std::int64_t& cell = cells_[row][column - 1];
    // An empty cell holds -1, so it counts from 0; adding to it directly would lose one.
    cell = (cell < 0 ? 0 : cell) + times;
    Changed();
}

void SpeedTally::AddTo(Summary& summary) {
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
            if (counts_[row][slot] > 0) {
                summary.CountSpeed(row, static_cast<std::int32_t>(slot) + kLowestSpeedTag,
                                   counts_[row][slot]);
            }
        }
        counts_[row].fill(0);
    }
}

void Summary::SetCountCells(const std::array<std::int64_t, kCategoryCount>& counts) {
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        cells_[row][0] = counts[row];
    }
    Changed();
}

void Summary::Resume() {
    if (suspended_ > 0 && --suspended_ == 0 && pendingChange_) {
        // Cleared before the call, so a handler that suspends and resumes without a change does
        // not run again.
        pendingChange_ = false;
        if (changed_) {
            changed_();
        }
    }
}

void Summary::Changed() {
    if (suspended_ > 0) {
        pendingChange_ = true;
    } else if (changed_) {
        changed_();
    }
}

}  // namespace velotrap
