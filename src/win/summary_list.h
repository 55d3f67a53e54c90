#pragma once

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>

#include "core/database/summary.h"

namespace velotrap::win {

// The summary as a report list view: one row per category with its check box and icon, the
// odd rows shaded. The ticks the user sets go straight into the model's summary.
class SummaryList {
public:
    SummaryList(HWND list, Summary& summary, HIMAGELIST icons);

    void Rebuild();
    void Show();
    // The first column holds the longest caption, the check box and the icon; the others share
    // what is left.
    void SetColumnWidths(UINT dpi);
    // WM_NOTIFY from the list view: the ticks and the row shading. Returns the notification's
    // result.
    LRESULT Notify(const NMHDR& header);

private:
    HWND list_;
    Summary& summary_;
    // Set while the view itself changes ticks, which then are not the user's.
    bool showing_ = false;
};

}  // namespace velotrap::win
