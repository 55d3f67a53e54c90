/*
 * Rewrites a line in `scratch` only when a separator has to be put in; the view returned then
 * holds only until `scratch` changes.
 */
#include "core/database/line_normalisation.h"

namespace velotrap {

std::string_view NormaliseSeparator(std::string_view line, std::string& scratch) {
    if (const auto pair = line.find("\\\\"); pair != std::string_view::npos) {
        scratch.assign(line.substr(0, pair + 1)).append("//").append(line.substr(pair));
        return scratch;
    }
    const auto blank = line.find(' ');
    if (blank != std::string_view::npos && line.find("//") == std::string_view::npos) {
        // The blank is replaced, not kept beside the separator: "ab cd" becomes "ab // cd".
        scratch.assign(line.substr(0, blank)).append(" // ").append(line.substr(blank + 1));
        return scratch;
    }
    return line;
}

}  // namespace velotrap
