// Reads the state of the running velotrap.exe window from outside, for the tests under wine:
// the control that has the focus, the summary's cells, the number of rejected lines. The list
// view's texts are read through memory lent inside the window's process, as a screen reader
// does.
//
//   window_probe focus CAPTION       the focused control's identifier
//   window_probe summary CAPTION     the summary as velotrap-cli --summary prints it
//   window_probe rejected CAPTION    the number of lines in the rejected-lines list
//   window_probe enabled CAPTION ID  1 when the control is enabled, else 0
//   window_probe download CAPTION    the text of the download's progress dialog, on one line

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSummaryList = 1003;
constexpr int kRejectedList = 1002;
constexpr wchar_t kDownloadDialogClass[] = L"VelotrapDownloadProgress";
constexpr int kDownloadText = 101;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "window_probe: %s\n", what);
    std::exit(1);
}

// Memory inside the window's process, for the list view messages that carry pointers.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, std::size_t size) : size_(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process_ == nullptr) {
            Fail("cannot open the window's process");
        }
        memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        if (memory_ == nullptr) {
            Fail("cannot lend memory in the window's process");
        }
    }
    ~RemoteBuffer() {
        VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    char* At(std::size_t offset) const { return static_cast<char*>(memory_) + offset; }
    void Write(std::size_t offset, const void* data, std::size_t size) const {
        WriteProcessMemory(process_, At(offset), data, size, nullptr);
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        ReadProcessMemory(process_, At(offset), data, size, nullptr);
    }
    std::size_t Size() const { return size_; }

private:
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
    std::size_t size_;
};

constexpr std::size_t kTextOffset = 1024;
constexpr int kTextLength = 1024;

std::wstring RemoteText(const RemoteBuffer& buffer) {
    std::vector<wchar_t> text(kTextLength, L'\0');
    buffer.Read(kTextOffset, text.data(), text.size() * sizeof(wchar_t));
    text.back() = L'\0';
    return text.data();
}

std::wstring ColumnCaption(HWND list, const RemoteBuffer& buffer, int column) {
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = reinterpret_cast<wchar_t*>(buffer.At(kTextOffset));
    info.cchTextMax = kTextLength;
    buffer.Write(0, &info, sizeof(info));
    SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(buffer.At(0)));
    return RemoteText(buffer);
}

std::wstring CellText(HWND list, const RemoteBuffer& buffer, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(buffer.At(kTextOffset));
    item.cchTextMax = kTextLength;
    buffer.Write(0, &item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(buffer.At(0)));
    return RemoteText(buffer);
}

void PrintSummary(HWND window) {
    const HWND list = GetDlgItem(window, kSummaryList);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    RemoteBuffer buffer(window, kTextOffset + kTextLength * sizeof(wchar_t));
    std::string out;
    for (int column = 0; column < columns; ++column) {
        if (column > 0) {
            out += '\t';
        }
        out += Utf8(ColumnCaption(list, buffer, column));
    }
    out += '\n';
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                out += '\t';
            }
            out += Utf8(CellText(list, buffer, row, column));
        }
        out += '\n';
    }
    Print(out);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr || count < 3) {
        Fail("usage: window_probe focus|summary|rejected|enabled|download CAPTION [ID]");
    }
    const std::wstring command = words[1];
    if (command == L"download") {
        // The dialog is titled with the window's caption, like the main window behind it.
        const HWND dialog = FindWindowW(kDownloadDialogClass, words[2]);
        if (dialog == nullptr || !IsWindowVisible(dialog)) {
            Fail("no download dialog");
        }
        wchar_t text[256] = {};
        GetDlgItemTextW(dialog, kDownloadText, text, 256);
        std::wstring line = text;
        for (auto at = line.find(L"\r\n"); at != std::wstring::npos; at = line.find(L"\r\n")) {
            line.replace(at, 2, L" ");
        }
        Print(Utf8(line) + "\n");
        LocalFree(words);
        return 0;
    }
    const HWND window = FindWindowW(nullptr, words[2]);
    if (window == nullptr) {
        Fail("no window with that caption");
    }
    if (command == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ||
            info.hwndFocus == nullptr) {
            Fail("no focus");
        }
        Print(std::to_string(GetDlgCtrlID(info.hwndFocus)) + "\n");
    } else if (command == L"summary") {
        PrintSummary(window);
    } else if (command == L"rejected") {
        Print(std::to_string(SendMessageW(GetDlgItem(window, kRejectedList), LB_GETCOUNT, 0, 0)) +
              "\n");
    } else if (command == L"enabled" && count > 3) {
        Print(IsWindowEnabled(GetDlgItem(window, _wtoi(words[3]))) ? "1\n" : "0\n");
    } else {
        Fail("unknown command");
    }
    LocalFree(words);
    return 0;
}
