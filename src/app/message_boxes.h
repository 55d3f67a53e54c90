#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace velotrap::app {

// The error box: error icon, one OK button, the application's title, and the message with the
// full stop that the error box adds.
void ShowErrorBox(QWidget* parent, std::string_view message);
// The error box showing `text` as it stands.
void ShowErrorText(QWidget* parent, const QString& text);

// A plain message of the program: no icon, one OK button, the application's title.
void ShowPlainMessage(QWidget* parent, const QString& text);

// The caption of the button that opens the output folder after an export.
inline constexpr const char* kOpenFolderCaption = "Open folder";

// A plain message after an export, with an "Open folder" button beside OK that opens `folder`
// in the user's file manager once the box has closed, through `xdg-open`; when that cannot be
// started or says that nothing took the folder (an exit status other than 0), a plain message
// "Cannot open folder <folder>" follows, without the window having waited for it. OK stays the
// default button.
void ShowFilesCreated(QWidget* parent, const QString& text, const QString& folder);

}  // namespace velotrap::app
