#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace velotrap::app {

// The error box: error icon, one OK button, the application's title, and the message with the
// full stop that the error box adds.
void ShowErrorBox(QWidget* parent, std::string_view message);

// A plain message of the program: no icon, one OK button, the application's title.
void ShowPlainMessage(QWidget* parent, const QString& text);

}  // namespace velotrap::app
