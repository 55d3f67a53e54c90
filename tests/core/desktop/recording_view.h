#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop/window_view.h"

namespace velotrap::testing {

// A window that records, as one line each, what the model told it and asked of it, and
// answers from its fields.
class RecordingView : public WindowView {
public:
    // Every call in order: "caption …", "enabled LSRCIO" (1 or 0 for load, save, readmit,
    // connection, icons, sound), "rebuild", "summary", "rejected <kept> <count>",
    // "progress <position>/<upper>" (" last" after the last), "events", "error …", "message …",
    // "files … | <folder>", "ask …", "choose", "connection <folder> <key file>", "download
    // <received>/<total or ?>", "end download".
    std::vector<std::string> calls;

    // The calls that begin with `kind`.
    std::vector<std::string> Calls(std::string_view kind) const;

    // Answers.
    std::optional<std::filesystem::path> chosenFile;
    bool answerYes = true;
    // The download is cancelled once this many bytes have arrived.
    std::optional<std::uint64_t> cancelAt;
    CommentMode commentMode = CommentMode::Translit;
    bool icons = false;
    bool sound = false;
    std::vector<std::size_t> selected;
    // Runs in each event round of a load, and when the connection dialog is open.
    std::function<void()> onEvents;
    std::function<void()> onConnectionDialog;

    // What the window shows now.
    std::vector<std::string> rejectedShown;
    ControlStates enabled;
    std::string caption;

    void SetCaption(const std::string& text) override;
    void SetEnabled(const ControlStates& states) override;
    void RebuildSummary() override;
    void ShowSummary() override;
    void ShowRejectedLines(const LineArena& lines, std::size_t kept) override;
    void ShowLoadProgress(std::size_t position, std::size_t upper, bool last) override;
    void ProcessEvents() override;
    CommentMode ChosenCommentMode() const override { return commentMode; }
    bool IconsTicked() const override { return icons; }
    bool SoundTicked() const override { return sound; }
    std::vector<std::size_t> SelectedRejectedLines() const override { return selected; }
    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) override;
    bool AskYesNo(const std::string& question) override;
    std::optional<std::filesystem::path> ChooseDatabaseFile() override;
    void EditConnection(const std::filesystem::path& configFolder,
                        const std::filesystem::path& keyFile) override;
    bool ShowDownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override;
    void EndDownloadProgress() override;
};

}  // namespace velotrap::testing
