/*
 * Sends chosen rejected lines through conversion again in list order, then drops them from the
 * list, including those that did not qualify.
 */
#include <algorithm>

#include "core/database/line_rules.h"
#include "core/database/record_fields.h"
#include "core/database/working_state.h"
#include "core/text/strings.h"

namespace velotrap {

void WorkingState::Readmit(std::vector<std::size_t> positions, CommentMode mode) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // With 5 rejected lines, the sorted positions 1, 4, 7 become 1, 4.
    positions.erase(std::lower_bound(positions.begin(), positions.end(), rejected_.size()),
                    positions.end());
    if (positions.empty()) {
        return;
    }
    RedrawSuspension suspension(summary_);
    for (const std::size_t position : positions) {
        const std::string_view text = Trim(rejected_[position]);
        if (ReadmissibleLine(text)) {
            ConvertRecord(text, ReadmittedComment(), mode);
        }
    }
    // Erasing inside the loop would shift the positions still to come.
    rejected_.Erase(positions);
}

}  // namespace velotrap
