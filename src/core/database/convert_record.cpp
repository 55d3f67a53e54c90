#include <array>

#include "core/database/poi_line.h"
#include "core/database/working_state.h"
#include "core/text/cp1251.h"
#include "core/text/integer_text.h"

namespace velotrap {
namespace {

constexpr std::size_t kRecordFieldsUsed = 5;

// The comment given to records that loading found without one.
const std::string& EmptyCommentPlaceholder() {
    static const std::string text = Utf8ToCp1251("Нет комментария ---");
    return text;
}

// The first fields of a record, cut as Split cuts them at ",": a trailing comma adds no field.
std::size_t LeadingFields(std::string_view record,
                          std::array<std::string_view, kRecordFieldsUsed>& fields) {
    std::size_t count = 0;
    while (count < fields.size() && !record.empty()) {
        const auto comma = record.find(',');
        if (comma == std::string_view::npos) {
            fields[count++] = record;
            break;
        }
        fields[count++] = record.substr(0, comma);
        record.remove_prefix(comma + 1);
    }
    return count;
}

}  // namespace

void WorkingState::ConvertRecord(std::string_view record, std::string_view comment,
                                 CommentMode mode) {
    if (record.empty()) {
        return;
    }
    std::array<std::string_view, kRecordFieldsUsed> fields;
    if (LeadingFields(record, fields) < kRecordFieldsUsed) {
        return;
    }
    const auto speed = TryParseInteger(fields[4]);
    if (!speed) {
        return;
    }
    const std::string_view text = comment.empty() ? EmptyCommentPlaceholder() : comment;
    // Commas become blanks as the line is written; that moves no "---".
    const std::string_view name = text.substr(0, text.find("---"));
    const std::int32_t typeCode = ParseInteger(fields[3]);

    RedrawSuspension suspension(summary_);
    if (const auto row = RowForTypeCode(typeCode)) {
        cameras_[*row].Append({fields[1], fields[2], name, fields[4], text}, mode);
        summary_.CountSpeed(*row, *speed);
    }
    WriteCountCells();
}

void WorkingState::WriteCountCells() {
    std::array<std::int64_t, kCategoryCount> counts;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        counts[row] = static_cast<std::int64_t>(cameras_[row].size());
    }
    summary_.SetCountCells(counts);
}

}  // namespace velotrap
