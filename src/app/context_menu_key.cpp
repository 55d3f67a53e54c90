/*
 * Turns Shift+F10 on a widget into a keyboard context-menu request, by means of an event filter.
 */
#include "app/context_menu_key.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velotrap::app {
namespace {

class ShiftF10Filter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift must be the sole modifier: Ctrl+Shift+F10 goes on to the widget.
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint centre = widget->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, widget->mapToGlobal(centre));
        QCoreApplication::sendEvent(widget, &request);
        // Consumes the key press, so the widget does not handle F10 too.
        return true;
    }
};

}  // namespace

void OpenContextMenuOnShiftF10(QWidget* widget) {
    // As the filter's parent, the widget deletes it.
    widget->installEventFilter(new ShiftF10Filter(widget));
}

}  // namespace velotrap::app
