#pragma once

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/database/line_arena.h"

namespace velotrap::win {

// lbError as a list box without data of its own (LBS_NODATA, LBS_OWNERDRAWFIXED): it holds a
// count and the selection, and each line it shows is drawn from the working state's arena when
// it comes into sight. A typed character moves to the next line that begins with it, as in a
// list box of texts.
class RejectedList {
public:
    explicit RejectedList(HWND list);

    // Shows `lines` (code page 1251): the first `kept` lines stay and the lines from `kept` on
    // follow them; with `kept` 0 the list starts afresh. `font` is the list's font, by which
    // the width that scrolls sideways is measured.
    void Show(const LineArena& lines, std::size_t kept, HFONT font);
    // WM_DRAWITEM for the list.
    void Draw(const DRAWITEMSTRUCT& item, HFONT font);
    // WM_CHARTOITEM: the line to move to for a typed character, the first after the current
    // line that begins with it, round to the current line again; -2 (nothing to do) when no
    // line does.
    LRESULT LineForCharacter(wchar_t typed) const;
    // The positions of the selected lines, in list order.
    std::vector<std::size_t> Selected() const;

private:
    // The line in UTF-16, valid until the next call.
    std::wstring_view Text(std::size_t line);

    HWND list_;
    const LineArena* lines_ = nullptr;
    // What each byte of code page 1251 is in UTF-16, and in upper case for the typed search.
    std::array<wchar_t, 256> wide_{};
    std::array<wchar_t, 256> upper_{};
    // The line being drawn, in UTF-16.
    std::wstring drawn_;
    int extent_ = 0;
};

}  // namespace velotrap::win
