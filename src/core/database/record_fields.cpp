#include "core/database/record_fields.h"

#include <optional>
#include <string>

#include "core/text/cp1251.h"
#include "core/text/integer_text.h"

namespace velotrap {
namespace {

// The comment given to records that loading found without one.
const std::string& EmptyCommentPlaceholder() {
    static const std::string text = Utf8ToCp1251("Нет комментария ---");
    return text;
}

}  // namespace

const std::string& ReadmittedComment() {
    static const std::string text = Utf8ToCp1251("Нет комментария");
    return text;
}

namespace {

std::string_view Copy(const std::string_view& view) {
    return {view.data(), view.size()};
}

// `nameLength`: where the comment's first "---" starts, when known. The type code and the speed
// are fields after the third: three bytes of the record stand before them.
bool ReadFields(const std::string_view* cut, std::size_t count, std::string_view comment,
                std::optional<std::size_t> nameLength, RecordFields& fields) {
    if (count < kCutFieldCount) {
        return false;
    }
    std::int32_t speed;
    if (!ReadPlainDecimalField(cut[4], speed)) {
        const auto parsed = TryParseInteger(cut[4]);
        if (!parsed) {
            return false;
        }
        speed = *parsed;
    }
    // Copied half by half, as they were written: a view read whole just after it was written
    // half by half waits until the halves are in the cache.
    fields.x = Copy(cut[1]);
    fields.y = Copy(cut[2]);
    fields.speedText = Copy(cut[4]);
    fields.speed = speed;
    // Commas become blanks as the line is written; that moves no "---".
    if (comment.empty()) {
        fields.comment = EmptyCommentPlaceholder();
        fields.name = fields.comment.substr(0, fields.comment.find("---"));
    } else {
        fields.comment = Copy(comment);
        fields.name = comment.substr(0, nameLength ? *nameLength : comment.find("---"));
    }
    if (!ReadPlainDecimalField(cut[3], fields.typeCode)) {
        fields.typeCode = ParseInteger(cut[3]);
    }
    return true;
}

}  // namespace

bool ReadRecordFields(std::string_view record, std::string_view comment, RecordFields& fields) {
    // The first five fields, cut as Split cuts them at ",": a trailing comma adds no field.
    std::string_view cut[kCutFieldCount];
    std::size_t count = 0;
    while (count < kCutFieldCount && !record.empty()) {
        const auto comma = record.find(',');
        if (comma == std::string_view::npos) {
            cut[count++] = record;
            break;
        }
        cut[count++] = record.substr(0, comma);
        record.remove_prefix(comma + 1);
    }
    return ReadFields(cut, count, comment, std::nullopt, fields);
}

bool ReadCutFields(const CutLine& line, RecordFields& fields) {
    return ReadFields(line.fields.data(), line.fieldCount, line.comment, line.nameLength, fields);
}

}  // namespace velotrap
