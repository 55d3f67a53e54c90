/*
 * Files a record with the cameras of its category and brings the summary up to date. ConvertRecord
 * does both at once; FileRecord alone leaves the count cells as they were.
 */
#include <array>

#include "core/database/record_fields.h"
#include "core/database/working_state.h"

namespace velotrap {

void WorkingState::ConvertRecord(std::string_view record, std::string_view comment,
                                 CommentMode mode) {
    RedrawSuspension suspension(summary_);
    if (FileRecord(record, comment, mode)) {
        WriteCountCells();
    }
}

// True means that the fields were read, not that a camera was added: a type code without a row,
// such as 6, is passed over and still gives true.
bool WorkingState::FileRecord(std::string_view record, std::string_view comment, CommentMode mode) {
    RecordFields fields;
    if (!ReadRecordFields(record, comment, fields)) {
        return false;
    }
    if (const auto row = RowForTypeCode(fields.typeCode)) {
        cameras_[*row].Append({fields.x, fields.y, fields.name, fields.speedText, fields.comment},
                              mode);
        summary_.CountSpeed(*row, fields.speed);
    }
    return true;
}

void WorkingState::WriteCountCells() {
    std::array<std::int64_t, kCategoryCount> counts;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        counts[row] = static_cast<std::int64_t>(cameras_[row].size());
    }
    summary_.SetCountCells(counts);
}

}  // namespace velotrap
