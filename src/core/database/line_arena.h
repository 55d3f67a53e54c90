#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// A list of text lines kept in one arena of bytes with one end offset per line: a line costs its
// bytes and eight more, not an object of its own.
class LineArena {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.data() + start, ends_[i] - start};
    }
    void push_back(std::string_view line) {
        bytes_ += line;
        ends_.push_back(bytes_.size());
    }
    void clear() {
        bytes_.clear();
        ends_.clear();
    }
    std::vector<std::string> ToStrings() const {
        std::vector<std::string> lines;
        lines.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) {
            lines.emplace_back((*this)[i]);
        }
        return lines;
    }

private:
    std::string bytes_;
    std::vector<std::uint64_t> ends_;
};

}  // namespace velotrap
