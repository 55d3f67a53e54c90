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

// The update check's question, messages and download as the window shows them. The question
// box is titled with the main window's caption, asks with Yes and No (Yes is the default
// button) and has the question icon; the messages are plain boxes with one OK button titled
// with the application's title. While the archive arrives, a progress dialog under the
// window's caption shows what has come of how much (a busy bar when the server announced no
// size) and offers Cancel.
class UpdatePrompt : public UpdateDialogs {
public:
    // `parent` may be null: the check runs before the main window is first shown.
    UpdatePrompt(QWidget* parent, QString windowCaption, QString applicationTitle);
    ~UpdatePrompt() override;

    bool AskDownload(const std::string& question) override;
    void ShowMessage(const std::string& message) override;
    // Lets events run, so that the dialog is drawn and Cancel can be pressed while the
    // transfer blocks; false once Cancel has been pressed.
    bool DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override;

private:
    QWidget* parent_;
    QString windowCaption_;
    QString applicationTitle_;
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace velotrap::app
