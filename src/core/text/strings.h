#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// The pieces of `text` between occurrences of `separator`, as views into `text`. Empty pieces
// between two separators and before a leading one stay; a trailing separator adds no empty last
// piece; an empty text has no pieces; an empty separator is never found.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator);

// Removes every character with a code of 32 or below from both ends.
// Inline: it runs on several parts of every line of a database.
inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Letter case changes touch only A to Z and a to z.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace velotrap
