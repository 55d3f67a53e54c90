#pragma once

#include <string>
#include <vector>

namespace velotrap::testing {

// The lines of a LineArena or a PoiLineStore as strings, to compare whole lists in a test.
template <typename Lines>
std::vector<std::string> LinesOf(const Lines& lines) {
    std::vector<std::string> strings;
    strings.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        strings.emplace_back(lines[i]);
    }
    return strings;
}

}  // namespace velotrap::testing
