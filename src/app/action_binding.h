#pragma once

class QAbstractButton;
class QAction;

namespace velotrap::app {

// Binds a button to an action: a click triggers the action, and the button is enabled exactly
// when the action is.
void BindButton(QAbstractButton* button, QAction* action);

}  // namespace velotrap::app
