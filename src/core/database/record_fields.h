#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/database/line_rules.h"

namespace velotrap {

// What a record and its comment give a camera, as views into them.
struct RecordFields {
    std::string_view x;          // field 1
    std::string_view y;          // field 2
    std::string_view speedText;  // field 4, as written
    std::string_view comment;    // the comment, or the placeholder for an empty one
    std::string_view name;       // the comment up to its first "---"
    std::int32_t speed = 0;
    std::int32_t typeCode = 0;
};

// The comment given to re-admitted records: "Нет комментария" in code page 1251.
const std::string& ReadmittedComment();

// Reads a trimmed record and its trimmed comment. False when the record files nothing and
// changes no count: empty, fewer than five fields (a trailing comma adds none), or a speed that
// is no integer text. Raises ConversionError for a type code that is no integer text.
bool ReadRecordFields(std::string_view record, std::string_view comment, RecordFields& fields);

// As ReadRecordFields, for a line cut by CutDatabaseLine.
bool ReadCutFields(const CutLine& line, RecordFields& fields);

}  // namespace velotrap
