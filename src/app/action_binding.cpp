#include "app/action_binding.h"

#include <QAbstractButton>
#include <QAction>

namespace velotrap::app {

void BindButton(QAbstractButton* button, QAction* action) {
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    button->setEnabled(action->isEnabled());
}

}  // namespace velotrap::app
