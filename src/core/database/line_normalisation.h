#pragma once

#include <string>
#include <string_view>

namespace velotrap {

// A database line with its comment separator put in place: after the first backslash of a
// first pair of backslashes "//" is inserted; otherwise, in a line holding a blank and no "//",
// the first blank becomes " // ". Both rules look at the line as read. Returns the line itself
// when neither applies, else the new line, built in `scratch`.
std::string_view NormaliseSeparator(std::string_view line, std::string& scratch);

}  // namespace velotrap
