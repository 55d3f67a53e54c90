#pragma once

#include <cstddef>
#include <cstdio>

namespace velotrap::cli {

// A one-line progress bar redrawn in place on a terminal, only when its percentage moves.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* terminal) : terminal_(terminal) {}
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void Show(std::size_t position, std::size_t upper);

private:
    std::FILE* terminal_;
    int shownPercent_ = -1;
};

}  // namespace velotrap::cli
