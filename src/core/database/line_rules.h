#pragma once

#include <string_view>

namespace velotrap {

// The record and the comment of a database line, found as positions in the line itself: the
// comment separator is normalised as loading puts it in (a first pair of backslashes gets "//"
// put before its second backslash; else, when the line has no "//", its first blank becomes
// " // "), then the line is split at its first "//" and the comment ends at a further one.
// False when the line has no comment part and is rejected as it stands. Neither part is
// trimmed.
bool SplitDatabaseLine(std::string_view line, std::string_view& record, std::string_view& comment);

// Whether the header line names the seven fields: its text after its first "=" (or without its
// first character when it has none) splits into seven pieces at ",".
bool HeaderAccepted(std::string_view header);

// Whether a rejected line, trimmed, has the seven fields that re-admission asks for.
bool ReadmissibleLine(std::string_view trimmed);

}  // namespace velotrap
