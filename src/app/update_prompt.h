#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/update/update_check.h"

class QProgressDialog;
class QWidget;

namespace velotrap::app {

// The update check's question, messages and download as the Qt window shows them. The question
// box is titled with the main window's caption, asks with Yes and No (Yes is the default
// button) and has the question icon; the messages are plain boxes with one OK button titled
// with the application's title. While the archive arrives, a progress dialog under the
// window's caption shows what has come of how much (a busy bar when the server announced no
// size) and offers Cancel.
class UpdatePrompt {
public:
    // `parent` may be null or not yet shown: the check runs before the main window is first
    // shown.
    UpdatePrompt(QWidget* parent, QString windowCaption, QString applicationTitle);
    ~UpdatePrompt();
    UpdatePrompt(const UpdatePrompt&) = delete;
    UpdatePrompt& operator=(const UpdatePrompt&) = delete;

    void SetWindowCaption(const QString& caption) { windowCaption_ = caption; }

    // Texts are UTF-8.
    bool AskDownload(const std::string& question);
    void ShowMessage(const std::string& message);
    // Shows the figures and lets events run for up to kDownloadRound, ending early when Cancel
    // is pressed, so that the dialog is drawn and Cancel acts while the transfer runs
    // elsewhere; false once Cancel has been pressed.
    bool DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total);
    // Closes the progress dialog, if it is open.
    void EndDownloadProgress();

private:
    QWidget* parent_;
    QString windowCaption_;
    QString applicationTitle_;
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace velotrap::app
