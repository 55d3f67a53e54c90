#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "core/config/config_file.h"
#include "core/config/settings.h"
#include "core/database/working_state.h"
#include "core/desktop/window_view.h"
#include "core/export/export_formats.h"
#include "core/io/program_layout.h"
#include "core/update/update_checker.h"

namespace velotrap {

struct WindowModelSetup {
    // Where config.ini, icons.dll and sound.dll, the output folders and the archive lie.
    ProgramLayout layout;
    // The user's key for the proxy password.
    std::filesystem::path passwordKeyFile;
    SettingsReader readSettings = ReadSettings;
};

// The main window's behaviour without a toolkit: what each action does and in which order,
// which controls are enabled when, which box comes when, and the start-up steps. It owns the
// working state, the settings and the update check, and the enabled states of the controls;
// the window (a WindowView) owns its controls and the user's choices in them (the comment
// language, the icon and sound ticks, the selection of rejected lines), which the model asks
// for when it needs them.
//
// The action handlers below raise the errors they meet; RunAction runs one as the window does,
// showing its error in the error box. Whatever a handler did before an error stays done.
class WindowModel {
public:
    WindowModel(WindowView& view, WindowModelSetup setup);
    ~WindowModel();
    WindowModel(const WindowModel&) = delete;
    WindowModel& operator=(const WindowModel&) = delete;

    // The start-up steps, in order: reset, saving disabled, this program's record, the caption,
    // the settings, and the update check when the settings ask for it. An error ends them and
    // is shown; the window is shown and usable all the same.
    void StartUp();

    // Runs a handler from the window: an error ends it and is shown in the error box.
    void RunAction(const std::function<void()>& handler);

    // The reset of the working state: the summary rebuilt, the icon and sound options enabled
    // by the presence of their libraries.
    void Reset();
    // "Load SpeedCam.txt": asks for the file, then resets and loads it. While it loads, the
    // other actions are held off, the progress bar and the rejected lines follow it, and it lets
    // events run at every tenth line, at most once per event round interval.
    void LoadDatabase();
    // "Save CSV files", and the other formats from the save button's menu: the ticked
    // categories into the format's own folder, closed by the files-created message.
    void SaveFiles(const ExportFormat& format);
    // Re-admits the selected rejected lines; nothing when none is selected.
    void ReadmitSelected();
    // Reads config.ini and applies its proxy and update list's address to the update check.
    void ReadConfig();
    // The update check with its question, messages and download progress.
    void CheckUpdate();
    // The connection settings dialog, then ReadConfig whatever way it was closed.
    void EditConnection();

    // The window is being closed: a load that lets events run stops at its next round.
    void WindowClosing();

    // A load lets pending events run at every tenth line, but not again within this time of the
    // last round: each round costs a system call and paints the progress bar, which at every
    // tenth line would make the window load a large file several times slower than the
    // converter. The default is a frame of a 60 Hz screen, oftener than anything can be seen to
    // move. The first tenth line always runs a round.
    void SetEventRoundInterval(std::chrono::microseconds interval) {
        eventRoundInterval_ = interval;
    }

    const WorkingState& State() const { return state_; }
    // The summary, whose ticks the window sets as the user ticks its rows.
    Summary& GetSummary() { return state_.GetSummary(); }
    const UpdateChecker& Updates() const { return updates_; }
    const Settings& CurrentSettings() const { return settings_; }
    const ControlStates& Controls() const { return controls_; }
    const std::string& Caption() const { return caption_; }
    bool Loading() const { return loading_; }

private:
    class LoadSession;

    void SetControls(const ControlStates& states);

    WindowView& view_;
    ProgramLayout layout_;
    std::filesystem::path passwordKeyFile_;
    SettingsReader readSettings_;
    WorkingState state_;
    // What config.ini said last; no update check is due before it has been read.
    Settings settings_;
    UpdateChecker updates_;
    ControlStates controls_;
    std::string caption_;
    std::chrono::microseconds eventRoundInterval_{16000};
    bool loading_ = false;
    bool closing_ = false;
};

}  // namespace velotrap
