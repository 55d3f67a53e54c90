/*
 * Fills a list view from the summary and carries the user's ticks back into it. The constructor
 * sets up the columns, Rebuild creates the rows, and Show then fills in ticks and cells, so
 * Rebuild has to come before Show. A row's number is its category's index, which lets Notify write
 * a changed tick straight to the matching summary row. Rebuild and Show raise `showing_` around
 * their work, because their own changes send the same notifications as the user's clicks.
 */
#include "win/summary_list.h"

#include <algorithm>
#include <string>

#include "core/database/categories.h"
#include "core/desktop/window_text.h"
#include "win/dpi.h"
#include "win/wide_text.h"

namespace velotrap::win {

SummaryList::SummaryList(HWND list, Summary& summary, HIMAGELIST icons)
    : list_(list), summary_(summary) {
    ListView_SetExtendedListViewStyle(
        list_, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ListView_SetImageList(list_, icons, LVSIL_SMALL);
    for (std::size_t column = 0; column < kSummaryColumnCount; ++column) {
        std::wstring caption = Widen(SummaryColumns()[column].caption);
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        info.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_CENTER;
        // Only a starting width; SetColumnWidths replaces it for every column.
        info.cx = 40;
        info.pszText = caption.data();
        ListView_InsertColumn(list_, static_cast<int>(column), &info);
    }
}

void SummaryList::Rebuild() {
    // Without the flag, unticking the new rows below would reach Notify and clear the ticks held
    // in the summary.
    showing_ = true;
    ListView_DeleteAllItems(list_);
    for (const Category& category : Categories()) {
        std::wstring caption = Widen(category.captionUtf8);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // The same index picks the row and the icon, so the image list must be in category order.
        item.iItem = static_cast<int>(category.index);
        item.pszText = caption.data();
        item.iImage = static_cast<int>(category.index);
        ListView_InsertItem(list_, &item);
        ListView_SetCheckState(list_, item.iItem, FALSE);
    }
    showing_ = false;
}

void SummaryList::Show() {
    showing_ = true;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        const int r = static_cast<int>(row);
        ListView_SetCheckState(list_, r, summary_.Ticked(row) ? TRUE : FALSE);
        // Cell k is shown in column k + 1; the last cell is shown nowhere.
        for (std::size_t column = 1; column < kSummaryColumnCount; ++column) {
            std::wstring text = Widen(summary_.CellText(row, column - 1));
            ListView_SetItemText(list_, r, static_cast<int>(column), text.data());
        }
    }
    showing_ = false;
}

// Call it again when the DPI, the font or the list's size changes, as all three enter the result.
// Were there six columns, a client width of 500 and a first column of 200, the share would be 300
// / 5 = 60. If the count needs 80, it gets 80 and the other four get (500 - 200 - 80) / 4 = 55
// each.
void SummaryList::SetColumnWidths(UINT dpi) {
    std::wstring longest = Widen(kWidestCategoryCaption);
    const int first = ListView_GetStringWidth(list_, longest.c_str()) + Scale(50, dpi);
    // "Count" in full, and a count of seven digits: its share of the rest may be narrower.
    constexpr std::size_t kCountColumn = 1;
    const std::wstring count = Widen(SummaryColumns()[kCountColumn].caption);
    const int countWidth = std::max(ListView_GetStringWidth(list_, count.c_str()),
                                    ListView_GetStringWidth(list_, L"0000000")) +
                           Scale(16, dpi);
    RECT client{};
    GetClientRect(list_, &client);
    const int share = (client.right - first) / static_cast<int>(kSummaryColumnCount - 1);
    const int counts = std::max(share, countWidth);
    const int others = (client.right - first - counts) / static_cast<int>(kSummaryColumnCount - 2);
    ListView_SetColumnWidth(list_, 0, first);
    ListView_SetColumnWidth(list_, kCountColumn, counts);
    for (std::size_t column = kCountColumn + 1; column < kSummaryColumnCount; ++column) {
        ListView_SetColumnWidth(list_, static_cast<int>(column), others);
    }
}

LRESULT SummaryList::Notify(const NMHDR& header) {
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // The check box is kept in the state image bits. Ticking changes them from 0x1000 to
        // 0x2000, so the XOR is non-zero under the mask; a mere change of selection or focus
        // leaves them equal and is ignored.
        const bool tickChanged = (change.uChanged & LVIF_STATE) != 0 &&
                                 ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK);
        // An item number of -1 stands for all rows at once and has no single summary row.
        if (!showing_ && tickChanged && change.iItem >= 0 &&
            static_cast<std::size_t>(change.iItem) < kCategoryCount) {
            summary_.SetTicked(static_cast<std::size_t>(change.iItem),
                               ListView_GetCheckState(list_, change.iItem) != FALSE);
        }
        return 0;
    }
    if (header.code == NM_CUSTOMDRAW) {
        // The list view reads the colour back from this same structure, so it has to be written in
        // place.
        auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
            // Asks for a call per row; without this answer the row stage below would not arrive.
            return CDRF_NOTIFYITEMDRAW;
        }
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            // Rows count from 0, so the second, fourth and so on are shaded.
            draw.clrTextBk =
                draw.nmcd.dwItemSpec % 2 == 1 ? GetSysColor(COLOR_3DLIGHT) : RGB(255, 255, 255);
            return CDRF_DODEFAULT;
        }
    }
    return 0;
}

}  // namespace velotrap::win
