#pragma once

#include <QListWidget>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace velotrap::app {

// lbError: the rejected lines, several selectable at once in the extended manner. A request
// for its pop-up menu (a right click, the menu key, Shift+F10) first goes to a handler, with
// the point when it came from the mouse; a right click selects nothing.
class RejectedLinesBox : public QListWidget {
public:
    using ContextPopupHandler = std::function<void(std::optional<QPoint> point)>;

    explicit RejectedLinesBox(QWidget* parent);

    void SetPopupMenu(QMenu* menu, ContextPopupHandler handler);

    // Shows `lines` (code page 1251) from `first` on, after the lines already shown.
    void AppendLines(const std::vector<std::string>& lines, std::size_t first);
    void ShowLines(const std::vector<std::string>& lines);

    // The positions of the selected lines, in list order.
    std::vector<std::size_t> SelectedPositions() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* menu_ = nullptr;
    ContextPopupHandler popupHandler_;
};

}  // namespace velotrap::app
