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

void Summary::CountSpeed(std::size_t row, std::int32_t speed) {
    for (std::size_t column = 1; column < kColumns.size(); ++column) {
        if (kColumns[column].tag == speed) {
            std::int64_t& cell = cells_[row][column - 1];
            cell = (cell < 0 ? 0 : cell) + 1;
            Changed();
            return;
        }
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
