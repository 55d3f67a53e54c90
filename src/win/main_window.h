#pragma once

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>

#include "core/desktop/window_model.h"
#include "core/desktop/window_view.h"
#include "core/export/export_formats.h"

namespace velotrap::win {

class DownloadProgress;
class RejectedList;
class SummaryList;

// The main window as a native view of the window model: it draws what the model tells it and
// forwards every action to the model. It is a dialog-class window, so that the system's dialog
// manager gives it the tab order, the arrow keys of the radio group and the default button.
class MainWindow : private WindowView {
public:
    explicit MainWindow(WindowModelSetup setup);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Runs the start-up steps, shows the window and returns when it has been closed.
    int Run(int show);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    // Places every control for the screen's DPI and gives them the window's fonts.
    void Layout(UINT dpi);
    void FitTexts(UINT dpi);
    int TextWidth(int id, HFONT font) const;
    void Command(int id, int code);
    // The pop-up menu of the rejected lines, or the save button's menu of the other formats, at
    // `screen` or (from the keyboard) beside the control.
    void RejectedLinesMenu(POINT screen, bool fromKeyboard);
    void SaveFormatsMenu(POINT screen, bool fromKeyboard);
    // Runs a model action; a load gives the focus back to its button afterwards.
    void Act(const std::function<void()>& handler);
    void Focus(HWND control);
    HWND Control(int id) const;
    // Lets pending messages run; false once the program is to end.
    static bool PumpMessages(HWND dialog);

    // WindowView
    void SetCaption(const std::string& caption) override;
    void SetEnabled(const ControlStates& states) override;
    void RebuildSummary() override;
    void ShowSummary() override;
    void ShowRejectedLines(const LineArena& lines, std::size_t kept) override;
    void ShowLoadProgress(std::size_t position, std::size_t upper, bool last) override;
    void ProcessEvents() override;
    CommentMode ChosenCommentMode() const override;
    bool IconsTicked() const override;
    bool SoundTicked() const override;
    std::vector<std::size_t> SelectedRejectedLines() const override;
    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) override;
    bool AskYesNo(const std::string& question) override;
    std::optional<std::filesystem::path> ChooseDatabaseFile() override;
    void EditConnection(const std::filesystem::path& configFolder,
                        const std::filesystem::path& keyFile) override;
    bool ShowDownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override;
    void EndDownloadProgress() override;

    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HIMAGELIST categoryIcons_ = nullptr;
    HICON tickIcon_ = nullptr;
    HICON connectionIcon_ = nullptr;
    std::wstring caption_;
    ControlStates states_;
    std::unique_ptr<SummaryList> summary_;
    std::unique_ptr<RejectedList> rejected_;
    std::unique_ptr<DownloadProgress> download_;
    // Last: it runs the reset, which draws into the controls, when it starts up.
    WindowModel model_;
    bool quitting_ = false;
};

}  // namespace velotrap::win
