#include "core/update/public_suffix.h"

#include <string>
#include <unordered_set>

#include "core/update/windows/punycode.h"
#include "core/update/windows/suffix_list_text.h"

namespace velotrap {
namespace {

// The list's rules by kind, each in its Unicode and its ASCII ("xn--") form, as libpsl on
// Linux holds them.
struct SuffixRules {
    std::unordered_set<std::string> plain;
    std::unordered_set<std::string> wildcard;   // "*.ck" held as "ck"
    std::unordered_set<std::string> exception;  // "!www.ck" held as "www.ck"
};

void Add(std::unordered_set<std::string>& rules, const std::string& rule) {
    rules.insert(rule);
    if (const auto ascii = AsciiDomain(rule)) {
        rules.insert(*ascii);
    }
}

SuffixRules ReadRules() {
    SuffixRules rules;
    const std::string_view text = SuffixListText();
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() == '!') {
            Add(rules.exception, line.substr(1));
        } else if (line.rfind("*.", 0) == 0) {
            Add(rules.wildcard, line.substr(2));
        } else {
            Add(rules.plain, line);
        }
    }
    return rules;
}

const SuffixRules& Rules() {
    static const SuffixRules rules = ReadRules();
    return rules;
}

}  // namespace

bool IsPublicSuffix(std::string_view domain) {
    const SuffixRules& rules = Rules();
    const std::string name(domain);
    if (rules.exception.count(name) != 0) {
        return false;
    }
    if (rules.plain.count(name) != 0) {
        return true;
    }
    const auto dot = name.find('.');
    // A single label is a top-level domain: one the list does not know counts as well.
    if (dot == std::string::npos) {
        return true;
    }
    return rules.wildcard.count(name.substr(dot + 1)) != 0;
}

}  // namespace velotrap
