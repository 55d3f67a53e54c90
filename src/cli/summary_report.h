#pragma once

#include <string>

#include "core/database/summary.h"

namespace velotrap::cli {

// The summary as tab-separated UTF-8 lines: the column captions, then per category its
// caption and the Count and speed cells, an empty cell as nothing between the tabs.
std::string SummaryReport(const Summary& summary);

}  // namespace velotrap::cli
