/*
 * Redraws one line by returning the carriage, and ends it with a newline on destruction if
 * anything was drawn.
 */
#include "cli/progress_bar.h"

#include <string>

namespace velotrap::cli {
namespace {

constexpr int kWidth = 40;

}  // namespace

ProgressBar::~ProgressBar() {
    if (shownPercent_ >= 0) {
        std::fputs("\n", terminal_);
    }
}

void ProgressBar::Show(std::size_t position, std::size_t upper) {
    // An upper of 0 counts as complete, which avoids dividing by zero. Divisions round down: 1 of
    // 3 gives 33, filling 33 * 40 / 100 = 13 cells.
    const int percent = upper == 0 ? 100 : static_cast<int>(position * 100 / upper);
    if (percent == shownPercent_) {
        return;
    }
    shownPercent_ = percent;
    const int filled = percent * kWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), ' ');
    std::fprintf(terminal_, "\rLoading [%s] %3d%%", bar.c_str(), percent);
    std::fflush(terminal_);
}

}  // namespace velotrap::cli
