#pragma once

class QWidget;

namespace velotrap::app {

// Shift+F10 on `widget` asks for its context menu, as the menu key does: keyboards without a
// menu key reach the menu that way.
void OpenContextMenuOnShiftF10(QWidget* widget);

}  // namespace velotrap::app
