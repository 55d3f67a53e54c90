#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/database/line_arena.h"
#include "core/database/poi_line.h"

namespace velotrap {

// The controls whose enabled state the window model decides.
struct ControlStates {
    bool load = true;        // "Load SpeedCam.txt"
    bool save = false;       // "Save CSV files" and the other formats of its menu
    bool readmit = true;     // the re-admit button and the rejected lines' menu item
    bool connection = true;  // the connection settings button
    bool icons = false;      // "With Icons": icons.dll lies where the program looks for it
    bool sound = false;      // "With Sound": sound.dll likewise

    bool operator==(const ControlStates&) const = default;
};

// What the window model asks of a window. A window (the Qt window, the native Windows window,
// a test's recording fake) draws what it is told and forwards the user's actions to the model.
// Texts are UTF-8 unless said otherwise; the boxes are modal and return when the user has
// answered them.
class WindowView {
public:
    virtual ~WindowView() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetEnabled(const ControlStates& states) = 0;

    // The summary's rows rebuilt, unticked and empty, after a reset.
    virtual void RebuildSummary() = 0;
    // The summary's cells and ticks as they stand now.
    virtual void ShowSummary() = 0;
    // The rejected lines (code page 1251): the first `kept` lines shown stay, and `lines` from
    // `kept` on are shown after them. `lines` is the working state's own list, which lives as
    // long as the model: a window may read the lines it shows from it when it draws them, until
    // it is told of the list again.
    virtual void ShowRejectedLines(const LineArena& lines, std::size_t kept) = 0;
    // The load's progress bar: the line being converted out of `upper`; `last` when the load
    // has ended there, so that the bar shows that line even where the change is too small for
    // it to repaint by itself.
    virtual void ShowLoadProgress(std::size_t position, std::size_t upper, bool last) = 0;
    // A load's event round: paints and lets pending user input run.
    virtual void ProcessEvents() = 0;

    // The user's choices, asked when they are needed.
    virtual CommentMode ChosenCommentMode() const = 0;
    virtual bool IconsTicked() const = 0;
    virtual bool SoundTicked() const = 0;
    // The positions of the selected rejected lines, in list order.
    virtual std::vector<std::size_t> SelectedRejectedLines() const = 0;

    // The error box: error icon, one OK button, the application's title; `text` already
    // carries the full stop the box adds.
    virtual void ShowError(const std::string& text) = 0;
    // A plain message box: no icon, one OK button, the application's title.
    virtual void ShowMessage(const std::string& text) = 0;
    // The plain message that closes an export, with `folder`'s full path below it
    // (ClosingText), offering to open `folder`; a folder that cannot be opened is named in a
    // message.
    virtual void ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) = 0;
    // A question box under the window's caption, answered Yes (true) or No.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The file-open dialog of "Load SpeedCam.txt"; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseDatabaseFile() = 0;
    // The connection settings dialog over config.ini in `configFolder`; returns once closed.
    virtual void EditConnection(const std::filesystem::path& configFolder,
                                const std::filesystem::path& keyFile) = 0;
    // The download's progress: bytes received and the size the server announced, if any;
    // false once the user has cancelled. The first call opens the progress dialog. Called
    // about every kDownloadRound while the transfer runs on a thread of its own; each call
    // lets the window's events run for up to that long, returning early on Cancel.
    virtual bool ShowDownloadProgress(std::uint64_t received,
                                      std::optional<std::uint64_t> total) = 0;
    // Closes the progress dialog if one is open.
    virtual void EndDownloadProgress() = 0;
};

}  // namespace velotrap
