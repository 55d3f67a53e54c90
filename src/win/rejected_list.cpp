#include "win/rejected_list.h"

#include <algorithm>
#include <climits>

#include "win/wide_text.h"

namespace velotrap::win {
namespace {

wchar_t Upper(wchar_t c) {
    // CharUpperW takes a single character in the low word of its argument.
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(
        CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

// Room beside the widest line, as a list box of texts leaves it.
constexpr int kExtentMargin = 4;

}  // namespace

RejectedList::RejectedList(HWND list) : list_(list) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::wstring wide = WidenCp1251(std::string(1, static_cast<char>(byte)));
        const auto at = static_cast<std::size_t>(byte);
        wide_[at] = wide.empty() ? L'?' : wide.front();
        upper_[at] = Upper(wide_[at]);
    }
}

std::wstring_view RejectedList::Text(std::size_t line) {
    const std::string_view bytes = (*lines_)[line];
    drawn_.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), drawn_.begin(),
                   [this](char c) { return wide_[static_cast<unsigned char>(c)]; });
    return drawn_;
}

void RejectedList::Show(const LineArena& lines, std::size_t kept, HFONT font) {
    lines_ = &lines;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    if (kept == 0) {
        // Starting afresh drops the selection and the current line, as emptying a list does.
        SendMessageW(list_, LB_RESETCONTENT, 0, 0);
        extent_ = 0;
    }
    // The widest line by the widths of the font's characters, which is what measuring each
    // line's text would give, at a table look-up a byte.
    const HDC dc = GetDC(list_);
    const HGDIOBJ old = SelectObject(dc, font);
    std::array<int, 256> widths{};
    for (std::size_t byte = 1; byte < widths.size(); ++byte) {
        const UINT c = wide_[byte];
        INT width = 0;
        GetCharWidth32W(dc, c, c, &width);
        widths[byte] = width;
    }
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    for (std::size_t i = kept; i < lines.size(); ++i) {
        int width = 0;
        for (const char c : lines[i]) {
            width += widths[static_cast<unsigned char>(c)];
        }
        extent_ = std::max(extent_, width + kExtentMargin);
    }
    SendMessageW(list_, LB_SETCOUNT,
                 static_cast<WPARAM>(std::min<std::size_t>(lines.size(), INT_MAX)), 0);
    SendMessageW(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_), 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void RejectedList::Draw(const DRAWITEMSTRUCT& item, HFONT font) {
    const RECT& rect = item.rcItem;
    const bool hasLine = lines_ != nullptr && item.itemID < lines_->size();
    // Every change (a new line in sight, its selection, the focus) draws the whole line, so
    // the focus rectangle is never toggled out of step.
    const bool selected = hasLine && (item.itemState & ODS_SELECTED) != 0;
    const HGDIOBJ old = SelectObject(item.hDC, font);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const std::wstring_view text = hasLine ? Text(item.itemID) : std::wstring_view();
    ExtTextOutW(item.hDC, rect.left + 1, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.data(),
                static_cast<UINT>(std::min<std::size_t>(text.size(), INT_MAX)), nullptr);
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(item.hDC, &rect);
    }
    SelectObject(item.hDC, old);
}

LRESULT RejectedList::LineForCharacter(wchar_t typed) const {
    // The message's own word for the current line ends at 65,535.
    const auto caret = static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0));
    const std::size_t count =
        lines_ == nullptr
            ? 0
            : std::min(lines_->size(),
                       static_cast<std::size_t>(SendMessageW(list_, LB_GETCOUNT, 0, 0)));
    const wchar_t wanted = Upper(typed);
    const std::size_t start = caret < 0 ? 0 : static_cast<std::size_t>(caret) + 1;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t line = (start + step) % count;
        const std::string_view text = (*lines_)[line];
        if (!text.empty() && upper_[static_cast<unsigned char>(text.front())] == wanted) {
            return static_cast<LRESULT>(line);
        }
    }
    return -2;
}

std::vector<std::size_t> RejectedList::Selected() const {
    const auto count = SendMessageW(list_, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) {
        return {};
    }
    std::vector<int> selected(static_cast<std::size_t>(count));
    SendMessageW(list_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(selected.data()));
    std::sort(selected.begin(), selected.end());
    return {selected.begin(), selected.end()};
}

}  // namespace velotrap::win
