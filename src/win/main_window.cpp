/*
 * Shows the program's main window and connects it with the window model. The constructor makes the
 * window and its controls from one table of places; Run lets the model start up, centres the
 * window and runs messages until it is destroyed. Clicks and menu items go from Procedure through
 * Handle and Command to Act, which hands them to the model, and the model's side of the work reads
 * and changes the controls through the methods at the end. The states kept by SetEnabled also
 * decide what the pop-up menus offer. Layout places everything and runs again when the DPI
 * changes.
 */
#include "win/main_window.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <climits>

#include "core/database/categories.h"
#include "core/desktop/window_text.h"
#include "core/error.h"
#include "win/app_title.h"
#include "win/connection_dialog.h"
#include "win/control_ids.h"
#include "win/download_progress.h"
#include "win/dpi.h"
#include "win/message_boxes.h"
#include "win/rejected_list.h"
#include "win/resource_ids.h"
#include "win/summary_list.h"
#include "win/wide_text.h"

namespace velotrap::win {
namespace {

constexpr wchar_t kWindowClass[] = L"VelotrapMainWindow";
constexpr int kClientWidth = 677;
constexpr int kClientHeight = 432;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kIconSize = 18;
constexpr int kItemHeight = 13;

// One control of the window: its place in pixels of a 96-DPI screen. The table is in tab order,
// which for the dialog manager is the order in which the controls are made; the controls that
// take no focus come last, so the group box lies under its radio buttons.
struct ControlPlace {
    int id;
    const wchar_t* windowClass;
    const char* text;  // UTF-8
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

// Each control with this style begins a group of its own. Translit goes without it and so shares
// Russian's group, which lets the arrow keys move between the two and makes ticking one clear the
// other.
constexpr DWORD kStop = WS_TABSTOP | WS_GROUP;

// CreateControls, Layout and FitTexts all work from this one table, so a control added here is
// created, placed and given its font without further code.
const std::array<ControlPlace, 14>& Places() {
    static const std::array<ControlPlace, 14> places{{
        {kLoadButton, L"BUTTON", "Load SpeedCam.txt", BS_PUSHBUTTON | kStop, 0, 480, 340, 191, 25},
        {kRejectedList, L"LISTBOX", "",
         LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT | LBS_EXTENDEDSEL | LBS_NOTIFY |
             LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | kStop,
         WS_EX_CLIENTEDGE, 5, 275, 441, 151},
        {kSummaryList, WC_LISTVIEWW, "",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | kStop,
         WS_EX_CLIENTEDGE, 5, 20, 666, 251},
        {kSaveButton, L"BUTTON", "Save CSV files", BS_PUSHBUTTON | kStop, 0, 480, 400, 191, 25},
        {kIconsBox, L"BUTTON", "With Icons", BS_AUTOCHECKBOX | kStop, 0, 480, 375, 76, 17},
        {kRussianButton, L"BUTTON", "Russian", BS_AUTORADIOBUTTON | kStop, 0, 488, 291, 84, 16},
        {kTranslitButton, L"BUTTON", "Translit", BS_AUTORADIOBUTTON, 0, 579, 291, 84, 16},
        {kReadmitButton, L"BUTTON", "", BS_DEFPUSHBUTTON | BS_ICON | kStop, 0, 450, 275, 26, 25},
        {kSoundBox, L"BUTTON", "With Sound", BS_AUTOCHECKBOX | kStop, 0, 565, 375, 76, 17},
        {kConnectionButton, L"BUTTON", "", BS_PUSHBUTTON | BS_ICON | kStop, 0, 450, 401, 26, 25},
        {kStatusLabel, L"STATIC", "Status", SS_LEFT | WS_GROUP, 0, 5, 5, 30, 13},
        {kNoticeLabel, L"STATIC", "Free software by the Velotrap authors", SS_RIGHT | WS_GROUP, 0,
         434, 4, 235, 13},
        {kCommentGroup, L"BUTTON", "Comment in files", BS_GROUPBOX | WS_GROUP, 0, 480, 275, 191,
         36},
        {kProgressBar, PROGRESS_CLASSW, "", 0, 0, 480, 315, 191, 21},
    }};
    return places;
}

// The icon is loaded without LR_SHARED, so the caller owns it and has to call DestroyIcon.
HICON LoadIconOfSize(int id, int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HFONT WindowFont(UINT dpi, int weight) {
    // A negative height asks for the height of the characters without the internal leading: 11
    // pixels at 96 DPI, 22 at 192. The caller deletes the font.
    return CreateFontW(-Scale(11, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

POINT PointOf(LPARAM lParam) {
    // These macros keep the sign. On a monitor left of the primary one x can be -10, which LOWORD
    // would turn into 65526.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// A pop-up asked for from the keyboard carries no point.
bool FromKeyboard(LPARAM lParam) {
    return lParam == -1;
}

// Shift+F10 and the menu key ask the focused control for its pop-up menu. The controls' own
// handling of them differs between systems (and the dialog manager takes F10 for the menu bar),
// so the window turns them into the pop-up request itself.
bool AskedForPopup(const MSG& message) {
    // F10 arrives as a system key, hence the two messages; the high bit of GetKeyState tells that
    // Shift is held down.
    const bool shiftF10 = (message.message == WM_SYSKEYDOWN || message.message == WM_KEYDOWN) &&
                          message.wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool menuKey = message.message == WM_KEYDOWN && message.wParam == VK_APPS;
    if (!shiftF10 && !menuKey) {
        return false;
    }
    const HWND parent = GetParent(message.hwnd);
    const int id = GetDlgCtrlID(message.hwnd);
    if (parent == nullptr || (id != kRejectedList && id != kSaveButton)) {
        return false;
    }
    // The request reaches Handle with the control in wParam and -1 for the point. Returning true
    // tells the message loop that the key is used up and must not be dispatched.
    SendMessageW(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(message.hwnd), -1);
    return true;
}

POINT CentreOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

// The model gets a reference to this window before any control exists; its StartUp therefore waits
// for Run.
MainWindow::MainWindow(WindowModelSetup setup) : model_(*this, std::move(setup)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    // DefDlgProcW keeps its own data in these extra bytes of the window. Without them the default
    // button and the focus handling would have no place to store their state.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconOfSize(VELOTRAP_ICON_APPLICATION, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = LoadIconOfSize(VELOTRAP_ICON_APPLICATION, GetSystemMetrics(SM_CXSMICON));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    // The size is provisional: the window is not visible yet, and Run sets the real one for the
    // monitor's DPI. The last argument comes back in WM_NCCREATE.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"", kWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr) {
        throw Error("The window cannot be created");
    }
    CreateControls();
}

MainWindow::~MainWindow() {
    // A window closed by the user is already gone, and WM_NCDESTROY has set window_ to null. Fonts
    // and icons are released after the window, since its controls use them.
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    for (HFONT font : {font_, boldFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    for (HICON icon : {tickIcon_, connectionIcon_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
    if (categoryIcons_ != nullptr) {
        ImageList_Destroy(categoryIcons_);
    }
}

HWND MainWindow::Control(int id) const {
    return GetDlgItem(window_, id);
}

void MainWindow::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The controls start with no size; Layout gives them their places once fonts and lists exist.
    for (const ControlPlace& place : Places()) {
        CreateWindowExW(place.exStyle, place.windowClass, Widen(place.text).c_str(),
                        place.style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance, nullptr);
    }
    // Tells the dialog manager which button Enter presses. It has to name the button that carries
    // BS_DEFPUSHBUTTON in the table.
    SendMessageW(window_, DM_SETDEFID, kReadmitButton, 0);
    Button_SetCheck(Control(kTranslitButton), BST_CHECKED);
    SendMessageW(Control(kProgressBar), PBM_SETRANGE32, 0, 100);

    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    // The text needs a variable of its own, as the tool's entry points into it until the message
    // has been sent.
    std::wstring hint = Widen(kConnectionSettingsTitle);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The id is a window handle, and the tooltip watches that button's mouse messages itself, so
    // the message loops need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Control(kConnectionButton));
    tool.lpszText = hint.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

    const UINT dpi = GetDpiForWindow(window_);
    const int iconSize = Scale(kIconSize, dpi);
    categoryIcons_ = ImageList_Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK,
                                      static_cast<int>(kCategoryCount), 0);
    // An image's number in the list is its category's place in Categories(), while the resource is
    // chosen by category.index. The image list copies each icon, so the handle can be destroyed at
    // once.
    for (const Category& category : Categories()) {
        const HICON icon =
            LoadIconOfSize(VELOTRAP_ICON_CATEGORY + static_cast<int>(category.index), iconSize);
        ImageList_AddIcon(categoryIcons_, icon);
        DestroyIcon(icon);
    }
    // A button does not copy the icon it is given, so these two stay in members until the
    // destructor.
    tickIcon_ = LoadIconOfSize(VELOTRAP_ICON_TICK, iconSize);
    connectionIcon_ = LoadIconOfSize(VELOTRAP_ICON_CONNECTION, iconSize);
    SendMessageW(Control(kReadmitButton), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(tickIcon_));
    SendMessageW(Control(kConnectionButton), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(connectionIcon_));

    // Both lists must exist before Layout, which sets the summary's column widths. Messages that
    // arrive earlier, while the controls are being made, are why Handle tests the two pointers.
    summary_ =
        std::make_unique<SummaryList>(Control(kSummaryList), model_.GetSummary(), categoryIcons_);
    rejected_ = std::make_unique<RejectedList>(Control(kRejectedList));
    Layout(dpi);
}

// Sizes are computed from the 96-DPI table each time and not from the current ones, so rounding
// does not add up over several DPI changes. A width of 191 becomes 239 at 120 DPI.
void MainWindow::Layout(UINT dpi) {
    for (HFONT font : {font_, boldFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    font_ = WindowFont(dpi, FW_NORMAL);
    boldFont_ = WindowFont(dpi, FW_BOLD);
    for (const ControlPlace& place : Places()) {
        const HWND control = Control(place.id);
        SetWindowPos(control, nullptr, Scale(place.left, dpi), Scale(place.top, dpi),
                     Scale(place.width, dpi), Scale(place.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(place.id == kNoticeLabel ? boldFont_ : font_), FALSE);
    }
    // Comes after the loop, as it measures with the new fonts and replaces the places the loop has
    // just given to four of the controls.
    FitTexts(dpi);
    // The list is owner-drawn with a fixed line height, which does not follow the font that was
    // set above.
    SendMessageW(Control(kRejectedList), LB_SETITEMHEIGHT, 0, Scale(kItemHeight, dpi));
    summary_->SetColumnWidths(dpi);
    InvalidateRect(window_, nullptr, TRUE);
}

int MainWindow::TextWidth(int id, HFONT font) const {
    const HWND control = Control(id);
    const int length = GetWindowTextLengthW(control);
    // One more character than the text holds, as GetWindowTextW also writes the closing null.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    // The former font goes back before the device context is released, since a font still selected
    // into one cannot be deleted.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

void MainWindow::FitTexts(UINT dpi) {
    // The places are made for the original face; in a wider one a caption would be cut off.
    // A label grows away from its alignment; a check box grows up to its neighbour or the edge.
    struct Fit {
        int id;
        int room;  // the widest it may grow, in 96-DPI pixels
        bool growsLeft;
    };
    // The icons box may grow to two pixels short of the sound box: 565 - 480 - 2 = 83. The sound
    // box may grow to four pixels short of the right edge: 677 - 565 - 4 = 108.
    const Fit fits[] = {{kStatusLabel, 400, false},
                        {kNoticeLabel, 400, true},
                        {kIconsBox, 565 - 480 - 2, false},
                        {kSoundBox, kClientWidth - 565 - 4, false}};
    // The measured text does not include the box itself, so a check mark's width and a gap of six
    // pixels are added.
    const int checkBox = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + Scale(6, dpi);
    for (const Fit& fit : fits) {
        // The result is used without a test, so an id in the list above must also stand in
        // Places().
        const ControlPlace& place =
            *std::find_if(Places().begin(), Places().end(),
                          [&](const ControlPlace& p) { return p.id == fit.id; });
        const bool isCheckBox = fit.id == kIconsBox || fit.id == kSoundBox;
        const int wanted = TextWidth(fit.id, fit.id == kNoticeLabel ? boldFont_ : font_) +
                           (isCheckBox ? checkBox : 0);
        // The width is at least the table's and at most the room. For the icons box at 96 DPI,
        // with 76 in the table and room for 83, a wanted 70 gives 76, 80 gives 80 and 95 gives 83.
        const int width = std::min(std::max(Scale(place.width, dpi), wanted), Scale(fit.room, dpi));
        const int right = Scale(place.left + place.width, dpi);
        // The notice keeps its right edge at 434 + 235 = 669, so a width of 300 moves its left
        // edge to 369.
        const int left = fit.growsLeft ? right - width : Scale(place.left, dpi);
        SetWindowPos(Control(fit.id), nullptr, left, Scale(place.top, dpi), width,
                     Scale(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int MainWindow::Run(int show) {
    // The model starts up while the window is still hidden, with all the controls in place for it
    // to fill.
    model_.StartUp();
    const UINT dpi = GetDpiForWindow(window_);
    RECT frame{0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, WS_EX_CONTROLPARENT, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The work area leaves out the taskbar. Its own left and top are added below, as a monitor
    // need not start at 0,0.
    const RECT& area = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, show);
    Focus(Control(kLoadButton));

    MSG message{};
    // The flag set by WM_DESTROY ends the loop even before WM_QUIT is fetched. GetMessageW returns
    // 0 for WM_QUIT and -1 for an error, and both end it too.
    while (!quitting_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The pop-up keys are looked at first, because the dialog manager would take them for
        // itself.
        if (!AskedForPopup(message) && !IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

// Handles what is queued and returns without waiting, so that long work can call it again and
// again; false means the program is ending. With a null dialog the messages are dispatched without
// any keyboard handling, which is the case once window_ has been cleared.
bool MainWindow::PumpMessages(HWND dialog) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The outer loop ends on it as well.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (dialog == nullptr || (!AskedForPopup(message) && !IsDialogMessageW(dialog, &message))) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MainWindow*>(create->lpCreateParams);
        // Messages already reach Handle before CreateWindowExW returns, and they need window_; the
        // constructor's own assignment would come too late for them.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefDlgProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks leaves it to DefDlgProcW at the
// end.
LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            if (header.idFrom == kSummaryList && summary_) {
                return summary_->Notify(header);
            }
            break;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID == kRejectedList && rejected_) {
                rejected_->Draw(item, font_);
                return TRUE;
            }
            break;
        }
        case WM_VKEYTOITEM:
            // The list box handles its keys itself.
            return -1;
        case WM_CHARTOITEM:
            if (reinterpret_cast<HWND>(lParam) == Control(kRejectedList) && rejected_) {
                // The list box is made with LBS_NODATA and holds no texts to search, so the line
                // for a typed letter has to come from the list's own object.
                return rejected_->LineForCharacter(static_cast<wchar_t>(LOWORD(wParam)));
            }
            return -1;
        case WM_CONTEXTMENU: {
            const auto from = reinterpret_cast<HWND>(wParam);
            if (from == Control(kRejectedList)) {
                RejectedLinesMenu(PointOf(lParam), FromKeyboard(lParam));
                return 0;
            }
            if (from == Control(kSaveButton)) {
                SaveFormatsMenu(PointOf(lParam), FromKeyboard(lParam));
                return 0;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == Control(kNoticeLabel)) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(255, 0, 0));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                // Windows paints the label's background with the returned brush. It is a system
                // brush, so it must not be deleted.
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        // The window takes the rectangle Windows suggests, then the controls are laid out for the
        // new DPI, which is in the high word of wParam.
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Layout(HIWORD(wParam));
            return 0;
        }
        case WM_CLOSE:
            // The model is told first, while the controls still exist and can be read.
            model_.WindowClosing();
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            quitting_ = true;
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            // The last message: a load still running behind the closed window draws nothing.
            const HWND window = window_;
            // Later calls of Control find no window, and the destructor does not destroy it a
            // second time. The handle is saved above because DefDlgProcW still needs it.
            window_ = nullptr;
            return DefDlgProcW(window, message, wParam, lParam);
        }
        default:
            break;
    }
    return DefDlgProcW(window_, message, wParam, lParam);
}

void MainWindow::Command(int id, int code) {
    // Buttons and menu items alike report BN_CLICKED (0); the lists' notifications are not
    // actions.
    if (code != BN_CLICKED) {
        return;
    }
    const auto formats = ExportFormats();
    // The id must be greater than the base, since the format in place 0 is CSV, which has the
    // button itself. The first comparison also keeps the subtraction from going below zero before
    // the cast.
    if (id > kSaveFormatItem && static_cast<std::size_t>(id - kSaveFormatItem) < formats.size()) {
        const ExportFormat& format = formats[static_cast<std::size_t>(id - kSaveFormatItem)];
        Act([this, &format] { model_.SaveFiles(format); });
        return;
    }
    switch (id) {
        case kLoadButton:
            Act([this] { model_.LoadDatabase(); });
            // Messages run during a load, so the user may have closed the window by the time it
            // returns.
            if (window_ != nullptr) {
                Focus(Control(kLoadButton));
            }
            break;
        case kSaveButton:
            Act([this] { model_.SaveFiles(DefaultFormat()); });
            break;
        case kReadmitButton:
        case kReadmitItem:
            // The button and the menu item share this case, so one test of the state covers both.
            if (states_.readmit) {
                Act([this] { model_.ReadmitSelected(); });
            }
            break;
        case kConnectionButton:
            Act([this] { model_.EditConnection(); });
            break;
        default:
            // Escape (IDCANCEL) does not close the main window.
            break;
    }
}

void MainWindow::Act(const std::function<void()>& handler) {
    model_.RunAction(handler);
}

void MainWindow::Focus(HWND control) {
    // Setting the focus through the dialog manager also updates which button is drawn as the
    // default; SetFocus would leave that as it was.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void MainWindow::RejectedLinesMenu(POINT screen, bool fromKeyboard) {
    const HWND list = Control(kRejectedList);
    if (fromKeyboard) {
        const auto caret = static_cast<int>(SendMessageW(list, LB_GETCARETINDEX, 0, 0));
        RECT line{};
        // The menu opens at the middle of the current line. Without a line to ask about, as in an
        // empty list, it opens at the middle of the list box.
        if (caret >= 0 && SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(caret),
                                       reinterpret_cast<LPARAM>(&line)) != LB_ERR) {
            screen = {(line.left + line.right) / 2, (line.top + line.bottom) / 2};
            ClientToScreen(list, &screen);
        } else {
            screen = CentreOf(list);
        }
    } else {
        // The line under the pointer becomes the current line; the selection stays.
        POINT client = screen;
        ScreenToClient(list, &client);
        const auto hit = static_cast<DWORD>(
            SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y)));
        // The high word is 1 when the point lies outside the client area, for example on a scroll
        // bar; the current line then stays as it is.
        if (HIWORD(hit) == 0) {
            SendMessageW(list, LB_SETCARETINDEX, LOWORD(hit), FALSE);
        }
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (states_.readmit ? MF_ENABLED : MF_GRAYED), kReadmitItem,
                L"Add  to SpeedCam");
    // The chosen item is not returned here: it comes to the window as WM_COMMAND and goes through
    // Command like a click on the button.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

void MainWindow::SaveFormatsMenu(POINT screen, bool fromKeyboard) {
    if (fromKeyboard) {
        screen = CentreOf(Control(kSaveButton));
    }
    const HMENU menu = CreatePopupMenu();
    const UINT state = states_.save ? MF_ENABLED : MF_GRAYED;
    // Every format after CSV, whose own button this is.
    const auto formats = ExportFormats();
    for (std::size_t i = 1; i < formats.size(); ++i) {
        // The format in place 2 gets the id 3002, from which Command subtracts 3000 to find the
        // format again.
        AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(kSaveFormatItem + i),
                    Widen(std::string(formats[i].menuCaption)).c_str());
    }
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

void MainWindow::SetCaption(const std::string& caption) {
    // The caption is kept, as it also titles the yes/no questions and the download's dialog.
    caption_ = Widen(caption);
    SetWindowTextW(window_, caption_.c_str());
}

void MainWindow::SetEnabled(const ControlStates& states) {
    // The states are kept for the pop-up menus, which are built anew each time, and for Command's
    // test before it readmits lines.
    states_ = states;
    const std::pair<int, bool> controls[] = {
        {kLoadButton, states.load},       {kSaveButton, states.save},
        {kReadmitButton, states.readmit}, {kConnectionButton, states.connection},
        {kIconsBox, states.icons},        {kSoundBox, states.sound}};
    for (const auto& [id, enabled] : controls) {
        EnableWindow(Control(id), enabled ? TRUE : FALSE);
    }
}

void MainWindow::RebuildSummary() {
    summary_->Rebuild();
}

void MainWindow::ShowSummary() {
    // The pointer is null until CreateControls has made the list; a call before that does nothing.
    if (summary_) {
        summary_->Show();
    }
}

void MainWindow::ShowRejectedLines(const LineArena& lines, std::size_t kept) {
    rejected_->Show(lines, kept, font_);
}

// A Win32 progress bar repaints at every new position: the last one needs nothing more.
void MainWindow::ShowLoadProgress(std::size_t position, std::size_t upper, bool /*last*/) {
    // The bar's range and position are 32-bit integers, so larger values are cut to INT_MAX:
    // 3,000,000,000 becomes 2,147,483,647.
    const auto clamp = [](std::size_t value) {
        return static_cast<LPARAM>(std::min<std::size_t>(value, INT_MAX));
    };
    const HWND bar = Control(kProgressBar);
    SendMessageW(bar, PBM_SETRANGE32, 0, clamp(upper));
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(clamp(position)), 0);
}

void MainWindow::ProcessEvents() {
    // The result can be dropped: WM_QUIT has been posted again, and Run's loop ends on it.
    PumpMessages(window_);
}

CommentMode MainWindow::ChosenCommentMode() const {
    // Anything but a ticked Translit counts as Russian; the constructor ticks Translit, so that is
    // the mode at the start.
    return Button_GetCheck(Control(kTranslitButton)) == BST_CHECKED ? CommentMode::Translit
                                                                    : CommentMode::Russian;
}

bool MainWindow::IconsTicked() const {
    return Button_GetCheck(Control(kIconsBox)) == BST_CHECKED;
}

bool MainWindow::SoundTicked() const {
    return Button_GetCheck(Control(kSoundBox)) == BST_CHECKED;
}

std::vector<std::size_t> MainWindow::SelectedRejectedLines() const {
    return rejected_->Selected();
}

void MainWindow::ShowError(const std::string& text) {
    ShowErrorText(window_, text);
}

void MainWindow::ShowMessage(const std::string& text) {
    // The progress dialog goes first, and with it the disabled state of the main window, so the
    // message opens over an enabled owner.
    download_.reset();
    ShowPlainMessage(window_, text);
}

void MainWindow::ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) {
    // The namespace has to be named, here and in the next two methods: inside the class the plain
    // name finds the member itself.
    win::ShowFilesCreated(window_, text, folder);
}

bool MainWindow::AskYesNo(const std::string& question) {
    return win::AskYesNo(window_, caption_, question);
}

std::optional<std::filesystem::path> MainWindow::ChooseDatabaseFile() {
    return win::ChooseDatabaseFile(window_);
}

void MainWindow::EditConnection(const std::filesystem::path& configFolder,
                                const std::filesystem::path& keyFile) {
    RunConnectionDialog(window_, configFolder, keyFile);
}

bool MainWindow::ShowDownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) {
    // The dialog is made at the first report, so a download that fails before it shows none. Later
    // reports use the same dialog until ShowMessage or EndDownloadProgress closes it.
    if (!download_) {
        download_ = std::make_unique<DownloadProgress>(window_, caption_);
    }
    // False passes the user's Cancel on to the caller, which has to stop the transfer itself.
    return download_->Update(received, total);
}

void MainWindow::EndDownloadProgress() {
    // Does nothing when no dialog is open, for example after ShowMessage has closed it.
    download_.reset();
}

}  // namespace velotrap::win
