#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// The pieces of `text` between occurrences of `separator`. Empty pieces between two
// separators and before a leading one stay; a trailing separator adds no empty last piece;
// an empty text has no pieces; an empty separator is never found.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// The same pieces as Split, as views into `text`.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator);

// `text` with every occurrence of `searched` replaced by `replacement`, searching again from
// the start after each replacement. An empty `searched` is never found. A replacement that
// holds `searched` itself is not searched again, so the routine always ends.
std::string ReplaceAll(std::string_view text, std::string_view searched,
                       std::string_view replacement);

// Removes every character with a code of 32 or below from both ends.
std::string_view Trim(std::string_view text);

// Letter case changes touch only A to Z and a to z.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace velotrap
