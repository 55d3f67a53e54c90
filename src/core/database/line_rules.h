#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velotrap {

// The record and the comment of a database line, found as positions in the line itself: the
// comment separator is normalised as loading puts it in (a first pair of backslashes gets "//"
// put before its second backslash; else, when the line has no "//", its first blank becomes
// " // "), then the line is split at its first "//" and the comment ends at a further one.
// False when the line has no comment part and is rejected as it stands. Neither part is
// trimmed.
bool SplitDatabaseLine(std::string_view line, std::string_view& record, std::string_view& comment);

// The fields of a record that conversion reads: the two coordinates, the type and the speed.
inline constexpr std::size_t kCutFieldCount = 5;

// A database line as conversion takes it: the record and the comment as SplitDatabaseLine finds
// them, both trimmed, and the record's first five fields as a split at "," cuts them (a trailing
// comma adds no field).
struct CutLine {
    std::string_view record;
    std::string_view comment;
    std::array<std::string_view, kCutFieldCount> fields;
    std::size_t fieldCount = 0;
    // The comment's length up to its first "---".
    std::size_t nameLength = 0;
};

// SplitDatabaseLine, the trim and the cut into fields in one pass over the line's bytes. False
// when the line has no comment part.
bool CutDatabaseLine(std::string_view line, CutLine& cut);

// Whether the header line names the seven fields: its text after its first "=" (or without its
// first character when it has none) splits into seven pieces at ",".
bool HeaderAccepted(std::string_view header);

inline constexpr std::string_view kUtf16DatabaseMessage =
    "The database is UTF-16 text: save it as UTF-8 or code page 1251";

// Raises Error kUtf16DatabaseMessage for a database's bytes (or its first line) that start with
// a UTF-16 byte-order mark: such a file would otherwise be refused as a wrong header, which
// says nothing of why.
void RefuseUtf16(std::string_view bytes);

// Whether a rejected line, trimmed, has the seven fields that re-admission asks for.
bool ReadmissibleLine(std::string_view trimmed);

}  // namespace velotrap
