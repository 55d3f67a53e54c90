/*
 * Implements a window without a screen for the model's tests. Each method adds one line of text to
 * `calls`, in the order the model makes them, and some also keep what a real window would be
 * showing. Questions are answered from fields the test sets beforehand, and two callbacks let a
 * test act in the middle of a load or a connection dialog.
 */
#include "recording_view.h"

namespace velotrap::testing {

// Compares only the beginning, so "download" finds the progress reports but not "end download".
std::vector<std::string> RecordingView::Calls(std::string_view kind) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.starts_with(kind)) {
            found.push_back(call);
        }
    }
    return found;
}

void RecordingView::SetCaption(const std::string& text) {
    caption = text;
    calls.push_back("caption " + text);
}

void RecordingView::SetEnabled(const ControlStates& states) {
    enabled = states;
    std::string flags;
    // The order fixes the meaning of each digit: "101100" is load, readmit and connection on, with
    // save, icons and sound off.
    for (const bool on : {states.load, states.save, states.readmit, states.connection, states.icons,
                          states.sound}) {
        flags += on ? '1' : '0';
    }
    calls.push_back("enabled " + flags);
}

void RecordingView::RebuildSummary() {
    calls.push_back("rebuild");
}

void RecordingView::ShowSummary() {
    calls.push_back("summary");
}

void RecordingView::ShowRejectedLines(const LineArena& lines, std::size_t kept) {
    rejectedShown.resize(kept);
    for (std::size_t i = kept; i < lines.size(); ++i) {
        rejectedShown.emplace_back(lines[i]);
    }
    calls.push_back("rejected " + std::to_string(kept) + " " + std::to_string(lines.size()));
}

void RecordingView::ShowLoadProgress(std::size_t position, std::size_t upper, bool last) {
    calls.push_back("progress " + std::to_string(position) + "/" + std::to_string(upper) +
                    (last ? " last" : ""));
}

// The call is recorded before the callback runs, so whatever the callback causes stands after
// "events". The test for an empty callback is needed because calling one throws.
void RecordingView::ProcessEvents() {
    calls.push_back("events");
    if (onEvents) {
        onEvents();
    }
}

void RecordingView::ShowError(const std::string& text) {
    calls.push_back("error " + text);
}

void RecordingView::ShowMessage(const std::string& text) {
    calls.push_back("message " + text);
}

void RecordingView::ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) {
    calls.push_back("files " + text + " | " + folder.string());
}

bool RecordingView::AskYesNo(const std::string& question) {
    calls.push_back("ask " + question);
    return answerYes;
}

// An empty answer stands for a dialog the user cancelled.
std::optional<std::filesystem::path> RecordingView::ChooseDatabaseFile() {
    calls.push_back("choose");
    return chosenFile;
}

void RecordingView::EditConnection(const std::filesystem::path& configFolder,
                                   const std::filesystem::path& keyFile) {
    calls.push_back("connection " + configFolder.string() + " " + keyFile.string());
    if (onConnectionDialog) {
        onConnectionDialog();
    }
}

bool RecordingView::ShowDownloadProgress(std::uint64_t received,
                                         std::optional<std::uint64_t> total) {
    calls.push_back("download " + std::to_string(received) + "/" +
                    (total ? std::to_string(*total) : std::string("?")));
    // False asks for the download to stop. With `cancelAt` 5, a report of 0 bytes goes on and one
    // of 5 stops; with 0 the very first report stops it; without a value it runs to the end.
    return !cancelAt || received < *cancelAt;
}

void RecordingView::EndDownloadProgress() {
    calls.push_back("end download");
}

}  // namespace velotrap::testing
