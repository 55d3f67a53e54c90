/*
 * Splits text into views that stay valid only as long as the caller's text does, and changes
 * letter case in copies.
 */
#include "core/text/strings.h"

#include <algorithm>

namespace velotrap {

std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) {
        return pieces;
    }
    // An empty separator would be found at position 0 and remove nothing, so the loop would never
    // end.
    if (!separator.empty()) {
        for (auto found = text.find(separator); found != std::string_view::npos;
             found = text.find(separator)) {
            pieces.push_back(text.substr(0, found));
            text.remove_prefix(found + separator.size());
        }
    }
    // With separator ",", the text "a,,b," gives "a", "" and "b"; nothing is left here to add.
    if (!text.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

std::string LowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string UpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

}  // namespace velotrap
