#include "core/desktop/window_model.h"

#include <algorithm>
#include <exception>

#include "core/desktop/window_text.h"
#include "core/export/csv_export.h"
#include "core/export/export_messages.h"
#include "core/export/format_savers.h"
#include "core/export/icon_sound.h"
#include "core/io/program_folder.h"
#include "core/update/own_version.h"

namespace velotrap {
namespace {

// Thrown out of a load when the window was closed while the load let events run.
struct LoadAbandoned {};

// The settings before config.ini has been read: no update check is due.
Settings NothingRead() {
    Settings settings;
    settings.checkAtStartup = false;
    return settings;
}

// The update check's question, messages and progress, as the window shows them.
class ViewDialogs : public UpdateDialogs {
public:
    explicit ViewDialogs(WindowView& view) : view_(view) {}
    ~ViewDialogs() override { view_.EndDownloadProgress(); }
    ViewDialogs(const ViewDialogs&) = delete;
    ViewDialogs& operator=(const ViewDialogs&) = delete;

    bool AskDownload(const std::string& question) override { return view_.AskYesNo(question); }
    void ShowMessage(const std::string& message) override {
        // The download is over, however it ended.
        view_.EndDownloadProgress();
        view_.ShowMessage(message);
    }
    bool DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override {
        return view_.ShowDownloadProgress(received, total);
    }

private:
    WindowView& view_;
};

}  // namespace

// What the window does around one load: the other actions are held off while the load lets
// events run, the progress bar and the rejected lines follow the load, and on every way out
// the window shows where the load stopped.
class WindowModel::LoadSession {
public:
    explicit LoadSession(WindowModel& model) : model_(model), before_(model.controls_) {
        model_.loading_ = true;
        ControlStates held = model_.controls_;
        held.load = held.save = held.readmit = held.connection = false;
        model_.SetControls(held);
    }

    ~LoadSession() {
        if (started_) {
            model_.view_.ShowLoadProgress(position_, upper_);
        }
        ShowNewRejectedLines();
        ControlStates after = model_.controls_;
        after.load = before_.load;
        after.readmit = before_.readmit;
        after.connection = before_.connection;
        after.save = model_.state_.SaveEnabled();
        model_.SetControls(after);
        model_.loading_ = false;
    }

    LoadSession(const LoadSession&) = delete;
    LoadSession& operator=(const LoadSession&) = delete;

    void Progress(std::size_t position, std::size_t upper, bool processMessages) {
        if (!started_) {
            // The header has been accepted: the rejected lines of the file before go.
            started_ = true;
            shown_ = 0;
            model_.view_.ShowRejectedLines(model_.state_.RejectedLines(), 0);
        }
        position_ = position;
        upper_ = upper;
        // Nothing is painted between two event rounds, so the bar is set only where it can show.
        if (processMessages && RoundDue()) {
            model_.view_.ShowLoadProgress(position_, upper_);
            if (ListGrewEnough()) {
                ShowNewRejectedLines();
            }
            model_.view_.ProcessEvents();
            if (model_.closing_) {
                throw LoadAbandoned{};
            }
        }
    }

private:
    bool RoundDue() {
        const auto now = std::chrono::steady_clock::now();
        if (lastRound_ && now - *lastRound_ < model_.eventRoundInterval_) {
            return false;
        }
        lastRound_ = now;
        return true;
    }

    // Each addition makes the list lay itself out anew, so lines are shown in batches that grow
    // with the list: as many new lines as it already shows, and at the end of the load.
    bool ListGrewEnough() const {
        return model_.state_.RejectedLines().size() - shown_ >= std::max<std::size_t>(shown_, 1);
    }

    // The list shows the working state's rejected lines: those of the file before until the
    // load empties them, then the new ones as they come.
    void ShowNewRejectedLines() {
        const auto& lines = model_.state_.RejectedLines();
        model_.view_.ShowRejectedLines(lines, shown_ > lines.size() ? 0 : shown_);
        shown_ = lines.size();
    }

    WindowModel& model_;
    const ControlStates before_;
    bool started_ = false;
    // The rejected lines the window shows: all of them when the load begins.
    std::size_t shown_ = model_.state_.RejectedLines().size();
    std::size_t position_ = 0;
    std::size_t upper_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastRound_;
};

WindowModel::WindowModel(WindowView& view, WindowModelSetup setup)
    : view_(view),
      layout_(setup.layout),
      passwordKeyFile_(std::move(setup.passwordKeyFile)),
      readSettings_(std::move(setup.readSettings)),
      state_(setup.layout),
      settings_(NothingRead()),
      // The archive: the program's folder for a portable program, the user's data folder for an
      // installed one.
      updates_(setup.layout.dataFolder) {
    state_.GetSummary().SetChangedHandler([this] { view_.ShowSummary(); });
}

WindowModel::~WindowModel() {
    state_.GetSummary().SetChangedHandler({});
}

void WindowModel::StartUp() {
    RunAction([this] {
        Reset();
        ControlStates states = controls_;
        states.save = false;
        SetControls(states);
        updates_.SetOwnVersion(GetOwnVersion(ProgramFile()));
        caption_ = WindowCaption(updates_.Local());
        view_.SetCaption(caption_);
        ReadConfig();
        if (settings_.checkAtStartup) {
            CheckUpdate();
        }
    });
}

void WindowModel::RunAction(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        view_.ShowError(ErrorBoxDisplayText(error.what()));
    }
}

void WindowModel::SetControls(const ControlStates& states) {
    controls_ = states;
    view_.SetEnabled(controls_);
}

void WindowModel::Reset() {
    state_.Reset();
    ControlStates states = controls_;
    states.icons = state_.IconsAvailable();
    states.sound = state_.SoundAvailable();
    SetControls(states);
    view_.RebuildSummary();
    view_.ShowSummary();
}

void WindowModel::LoadDatabase() {
    const std::optional<std::filesystem::path> file = view_.ChooseDatabaseFile();
    if (!file) {
        return;
    }
    LoadSession session(*this);
    Reset();
    LoadHooks hooks;
    hooks.commentMode = [this] { return view_.ChosenCommentMode(); };
    hooks.progress = [&session](std::size_t position, std::size_t upper, bool processMessages) {
        session.Progress(position, upper, processMessages);
    };
    try {
        if (state_.Load(*file, hooks) == LoadOutcome::HeaderRefused) {
            view_.ShowMessage(std::string(kIncorrectFileMessage));
        }
    } catch (const LoadAbandoned&) {
        // The window is closing; the program ends without anything more to show.
    }
}

void WindowModel::SaveFiles(PoiFormat format) {
    ExportChoice choice;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        choice.ticked[row] = state_.GetSummary().Ticked(row);
    }
    choice.withIcons = view_.IconsTicked();
    choice.withSound = view_.SoundTicked();
    choice.format = format;
    // The CSV folder, or its sibling named after the format.
    const std::filesystem::path folder = FormatFolder(state_.Layout().dataFolder, format);
    const ExportReport report =
        ExportCsv(state_, folder, choice,
                  MakeFormatSavers(state_.Layout().ResourceLibrary(kIconLibraryName),
                                   state_.Layout().ResourceLibrary(kSoundLibraryName), format),
                  FolderPreparation::ClearAllFiles);
    std::string message = FilesCreatedMessage(format);
    if (report.leftOut > 0) {
        message += '\n';
        message += LeftOutMessage(report.leftOut);
    }
    view_.ShowFilesCreated(message, folder);
}

void WindowModel::ReadmitSelected() {
    // Exactly one selected line while the current line is another: the selected line is the one
    // re-admitted, being the line the user sees highlighted.
    const std::vector<std::size_t> positions = view_.SelectedRejectedLines();
    if (positions.empty()) {
        return;
    }
    state_.Readmit(positions, view_.ChosenCommentMode());
    view_.ShowRejectedLines(state_.RejectedLines(), 0);
}

void WindowModel::ReadConfig() {
    settings_ = readSettings_(layout_.configFolder, passwordKeyFile_);
    updates_.Apply(settings_);
}

void WindowModel::CheckUpdate() {
    ViewDialogs dialogs(view_);
    updates_.Check(dialogs);
}

void WindowModel::EditConnection() {
    view_.EditConnection(layout_.configFolder, passwordKeyFile_);
    ReadConfig();
}

void WindowModel::WindowClosing() {
    // A load that lets events run notices this at its next tenth line and stops.
    closing_ = loading_;
}

}  // namespace velotrap
