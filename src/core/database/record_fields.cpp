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

// Up to nine decimal digits and nothing else: the common case, read without the general rule.
std::optional<std::int32_t> PlainDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int32_t> TryInteger(std::string_view text) {
    if (const auto plain = PlainDecimal(text)) {
        return plain;
    }
    return TryParseInteger(text);
}

}  // namespace

const std::string& ReadmittedComment() {
    static const std::string text = Utf8ToCp1251("Нет комментария");
    return text;
}

bool ReadRecordFields(std::string_view record, std::string_view comment, RecordFields& fields) {
    if (record.empty()) {
        return false;
    }
    // The first five fields, cut as Split cuts them at ",": a trailing comma adds no field.
    std::string_view cut[5];
    std::size_t count = 0;
    while (count < 5 && !record.empty()) {
        const auto comma = record.find(',');
        if (comma == std::string_view::npos) {
            cut[count++] = record;
            break;
        }
        cut[count++] = record.substr(0, comma);
        record.remove_prefix(comma + 1);
    }
    if (count < 5) {
        return false;
    }
    const auto speed = TryInteger(cut[4]);
    if (!speed) {
        return false;
    }
    fields.x = cut[1];
    fields.y = cut[2];
    fields.speedText = cut[4];
    fields.speed = *speed;
    fields.comment = comment.empty() ? std::string_view(EmptyCommentPlaceholder()) : comment;
    // Commas become blanks as the line is written; that moves no "---".
    fields.name = fields.comment.substr(0, fields.comment.find("---"));
    const auto typeCode = PlainDecimal(cut[3]);
    fields.typeCode = typeCode ? *typeCode : ParseInteger(cut[3]);
    return true;
}

}  // namespace velotrap
