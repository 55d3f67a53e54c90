/*
 * Shows the connection settings in a modal window and saves them as it closes. Run creates the
 * window and the controls of kPlaces, fills them through Load and hands over to RunModal. OK,
 * Cancel and WM_CLOSE all lead to TryToClose, which saves what Form reads and lets the window go
 * only when that succeeds or the user chooses to leave without saving. The form holds CP1251
 * texts, the controls wide ones.
 */
#include "win/connection_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <string>

#include "core/config/connection_form.h"
#include "core/config/profile_text.h"
#include "core/config/protected_password.h"
#include "core/desktop/window_text.h"
#include "core/error.h"
#include "win/app_title.h"
#include "win/dpi.h"
#include "win/message_boxes.h"
#include "win/modal_window.h"
#include "win/wide_text.h"

namespace velotrap::win {
namespace {

constexpr wchar_t kDialogClass[] = L"VelotrapConnectionDialog";
// Without WS_VISIBLE the window is created hidden, so its controls can be placed and filled before
// it is seen.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Must differ from the standard button ids such as IDOK, because the task dialog reports both
// kinds through the same variable.
constexpr int kLeaveButton = 100;

enum : int {
    kHostEdit = 101,  // leProxyHost
    kPortEdit,        // leProxyPort
    kUserEdit,        // leProxyUser
    kPasswordEdit,    // leProxyPassword
    kUseProxyBox,     // cbUseProxy
    kCheckUpdateBox,  // cbCheckUpdate
};

// One child control. Position and size are given before scaling; Run puts them through Scale for
// the window's dpi. The captions share id 0, as nothing looks them up.
struct Place {
    int id;
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

// Each control that takes the focus starts a group of its own, so the arrow keys do not move
// between them; Tab does.
constexpr DWORD kStop = WS_TABSTOP | WS_GROUP;

// In tab order, the OK button (BitBtn1) first; the captions take no focus.
constexpr std::array<Place, 11> kPlaces{{
    {IDOK, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | kStop, 0, 160, 194, 75, 25},
    {kHostEdit, L"EDIT", L"", ES_AUTOHSCROLL | kStop, WS_EX_CLIENTEDGE, 10, 45, 225, 21},
    {kPortEdit, L"EDIT", L"", ES_AUTOHSCROLL | kStop, WS_EX_CLIENTEDGE, 10, 85, 225, 21},
    {kUserEdit, L"EDIT", L"", ES_AUTOHSCROLL | kStop, WS_EX_CLIENTEDGE, 10, 125, 225, 21},
    {kPasswordEdit, L"EDIT", L"", ES_AUTOHSCROLL | ES_PASSWORD | kStop, WS_EX_CLIENTEDGE, 10, 165,
     225, 21},
    {kUseProxyBox, L"BUTTON", L"Use Proxy", BS_AUTOCHECKBOX | kStop, 0, 10, 5, 97, 17},
    {kCheckUpdateBox, L"BUTTON", L"Check Update", BS_AUTOCHECKBOX | kStop, 0, 130, 5, 97, 17},
    {0, L"STATIC", L"Proxy Host", WS_GROUP, 0, 10, 29, 225, 13},
    {0, L"STATIC", L"Proxy Port", WS_GROUP, 0, 10, 69, 225, 13},
    {0, L"STATIC", L"Proxy User", WS_GROUP, 0, 10, 109, 225, 13},
    {0, L"STATIC", L"Proxy Password", WS_GROUP, 0, 10, 149, 225, 13},
}};

class ConnectionDialog {
public:
    ConnectionDialog(std::filesystem::path configFolder, std::filesystem::path keyFile)
        : configFolder_(std::move(configFolder)), keyFile_(std::move(keyFile)) {}
    ~ConnectionDialog() {
        // The font has to outlast the controls that draw with it, so it is deleted with this
        // object and not when the window closes.
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }
    // The window holds this object's address, and a copy would delete the same font a second time.
    ConnectionDialog(const ConnectionDialog&) = delete;
    ConnectionDialog& operator=(const ConnectionDialog&) = delete;

    void Run(HWND owner) {
        RegisterDialogClass(kDialogClass, Procedure);
        const UINT dpi = owner != nullptr ? GetDpiForWindow(owner) : GetDpiForSystem();
        RECT frame{0, 0, Scale(243, dpi), Scale(224, dpi)};
        // 243 by 224 is the client area. The call grows the rectangle outwards by the frame and
        // caption, which makes left and top negative, so the outer size below is taken as
        // differences.
        AdjustWindowRectExForDpi(&frame, kDialogStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
        const std::wstring title = Widen(kConnectionSettingsTitle);
        dialog_ =
            CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass, title.c_str(),
                            kDialogStyle, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                            owner, nullptr, GetModuleHandleW(nullptr), this);
        if (dialog_ == nullptr) {
            throw Error("The connection settings cannot be shown");
        }
        // A negative height selects the font by the height of its characters, not of its cells.
        font_ = CreateFontW(-Scale(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
        for (const Place& place : kPlaces) {
            const HWND control = CreateWindowExW(
                place.exStyle, place.windowClass, place.text, place.style | WS_CHILD | WS_VISIBLE,
                Scale(place.left, dpi), Scale(place.top, dpi), Scale(place.width, dpi),
                Scale(place.height, dpi), dialog_,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), GetModuleHandleW(nullptr),
                nullptr);
            // The control only borrows the font and never deletes it.
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        }
        // Longer texts would not read back whole from config.ini.
        for (const int id : {kHostEdit, kUserEdit}) {
            Edit_LimitText(GetDlgItem(dialog_, id), static_cast<int>(kMaxProfileValueLength));
        }
        Edit_LimitText(GetDlgItem(dialog_, kPasswordEdit),
                       static_cast<int>(kMaxProtectablePasswordLength));
        SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);
        Load();
        // With TRUE the first parameter is a window handle. Moving the focus by this message, not
        // by SetFocus, also keeps the default button's border right.
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDOK)),
                     TRUE);
        open_ = true;
        RunModal(owner, dialog_, open_);
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // CreateWindowExW passes `this` along in its last argument. Messages that come before
        // WM_NCCREATE find no pointer yet and go straight to DefDlgProcW.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<ConnectionDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr) {
            const bool closing =
                message == WM_CLOSE ||
                (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL));
            if (closing) {
                // The window may be destroyed when this returns, so the message must not go on to
                // DefDlgProcW. When the save failed, returning 0 keeps the window open with the
                // user's entries.
                self->TryToClose();
                return 0;
            }
        }
        return DefDlgProcW(window, message, wParam, lParam);
    }

    std::wstring Text(int id) const {
        const HWND edit = GetDlgItem(dialog_, id);
        // One character more than the text, for the terminating null that GetWindowTextW writes.
        // The resize then cuts to the count really copied: "proxy" takes a buffer of 6 and ends
        // with 5.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    void SetText(int id, const std::string& cp1251) {
        SetDlgItemTextW(dialog_, id, WidenCp1251(cp1251).c_str());
    }

    bool Ticked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

    // The counterpart of Form, and both have to cover the same fields: one that is not loaded here
    // would be saved from its empty control.
    void Load() {
        const ConnectionForm form = LoadConnectionForm(configFolder_, keyFile_);
        CheckDlgButton(dialog_, kUseProxyBox, form.useProxy ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog_, kCheckUpdateBox, form.checkAtStartup ? BST_CHECKED : BST_UNCHECKED);
        SetText(kHostEdit, form.proxyHost);
        SetText(kPortEdit, form.proxyPort);
        SetText(kUserEdit, form.proxyUser);
        SetText(kPasswordEdit, form.proxyPassword);
    }

    ConnectionForm Form() const {
        ConnectionForm form;
        form.useProxy = Ticked(kUseProxyBox);
        form.checkAtStartup = Ticked(kCheckUpdateBox);
        form.proxyHost = NarrowToCp1251(Text(kHostEdit));
        form.proxyPort = NarrowToCp1251(Text(kPortEdit));
        form.proxyUser = NarrowToCp1251(Text(kUserEdit));
        form.proxyPassword = NarrowToCp1251(Text(kPasswordEdit));
        return form;
    }

    // The error box with a second button that closes the dialog without saving; true when the
    // user chose that button.
    bool AskToLeaveWithoutSaving(const Error& error) const {
        // `config` keeps only pointers to this text and to `leave`, so both must live until
        // TaskDialogIndirect returns.
        const std::wstring text = Widen(ErrorBoxDisplayText(error.what()));
        const TASKDIALOG_BUTTON leave{kLeaveButton, L"Close without saving"};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof(config);
        config.hwndParent = dialog_;
        // Cancellation lets Escape and the box's close button work; they report IDCANCEL, which
        // counts as staying in the dialog.
        config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW | TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_OK_BUTTON;
        config.pszWindowTitle = ApplicationTitle();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = text.c_str();
        config.cButtons = 1;
        config.pButtons = &leave;
        // Enter leads back to the dialog, so discarding the entries takes a deliberate choice.
        config.nDefaultButton = IDOK;
        int pressed = IDOK;
        // A box that cannot be shown also gives false, and the dialog stays open.
        return SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) &&
               pressed == kLeaveButton;
    }

    void TryToClose() {
        // Stays false after a conversion error, which keeps the window and its entries for another
        // try.
        bool leave = false;
        try {
            SaveConnectionForm(configFolder_, Form(), keyFile_);
            leave = true;
        } catch (const ConversionError& error) {
            // The user can correct the port, or untick "Use Proxy", and close again.
            ShowErrorMessage(dialog_, error.what());
        } catch (const Error& error) {
            // Nothing in the dialog can make the file writable: let the user leave unsaved.
            leave = AskToLeaveWithoutSaving(error);
        }
        if (leave) {
            open_ = false;
            // The owner comes back first, so that it, not another program, becomes active.
            EnableWindow(GetWindow(dialog_, GW_OWNER), TRUE);
            // `dialog_` keeps its old value from here on, so nothing may use it after this call.
            DestroyWindow(dialog_);
        }
    }

    std::filesystem::path configFolder_;
    std::filesystem::path keyFile_;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    bool open_ = false;
};

}  // namespace

void RunConnectionDialog(HWND owner, const std::filesystem::path& configFolder,
                         const std::filesystem::path& keyFile) {
    // Run holds the caller while the dialog is open, so the object whose address the window keeps
    // can live on the stack.
    ConnectionDialog dialog(configFolder, keyFile);
    dialog.Run(owner);
}

}  // namespace velotrap::win
