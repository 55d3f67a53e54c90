#pragma once

#include <QString>
#include <string>

#include "core/update/update_check.h"

class QWidget;

namespace velotrap::app {

// The update check's question and messages as message boxes. The question box is titled with
// the main window's caption, asks with Yes and No (Yes is the default button) and has the
// question icon; the messages are plain boxes with one OK button titled with the application's
// title.
class UpdatePrompt : public UpdateDialogs {
public:
    // `parent` may be null: the check runs before the main window is first shown.
    UpdatePrompt(QWidget* parent, QString windowCaption, QString applicationTitle);

    bool AskDownload(const std::string& question) override;
    void ShowMessage(const std::string& message) override;

private:
    QWidget* parent_;
    QString windowCaption_;
    QString applicationTitle_;
};

}  // namespace velotrap::app
