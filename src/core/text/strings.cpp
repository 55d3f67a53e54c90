#include "core/text/strings.h"

#include <algorithm>

namespace velotrap {

std::vector<std::string_view> SplitView(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (!separator.empty()) {
        for (auto found = text.find(separator); found != std::string_view::npos;
             found = text.find(separator)) {
            pieces.push_back(text.substr(0, found));
            text.remove_prefix(found + separator.size());
        }
    }
    if (!text.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    const auto views = SplitView(text, separator);
    return {views.begin(), views.end()};
}

std::string ReplaceAll(std::string_view text, std::string_view searched,
                       std::string_view replacement) {
    std::string result(text);
    if (searched.empty()) {
        return result;
    }
    if (searched.size() == 1 && replacement.size() == 1) {
        std::replace(result.begin(), result.end(), searched.front(), replacement.front());
        return result;
    }
    const bool replacementHoldsSearched = replacement.find(searched) != std::string_view::npos;
    std::size_t from = 0;
    for (auto found = result.find(searched, from); found != std::string::npos;
         found = result.find(searched, from)) {
        result.replace(found, searched.size(), replacement);
        // Nothing before `found` held an occurrence, so searching again from the start finds
        // nothing earlier than the last position an occurrence could overlap the replacement.
        from = replacementHoldsSearched ? found + replacement.size()
                                        : found - std::min(found, searched.size() - 1);
    }
    return result;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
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
