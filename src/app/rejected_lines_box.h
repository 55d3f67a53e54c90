#pragma once

#include <QListView>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/database/line_arena.h"

class QMenu;

namespace velotrap::app {

class RejectedLinesModel;

// lbError: the rejected lines, several selectable at once in the extended manner. A request
// for its pop-up menu (a right click, the menu key, Shift+F10) first goes to a handler, with
// the point when it came from the mouse; a right click selects nothing. It is a view of the
// working state's lines, drawing only the rows in sight: ten million lines cost it a few
// bytes each.
class RejectedLinesBox : public QListView {
public:
    using ContextPopupHandler = std::function<void(std::optional<QPoint> point)>;

    explicit RejectedLinesBox(QWidget* parent);

    void SetPopupMenu(QMenu* menu, ContextPopupHandler handler);

    // Shows `lines` (code page 1251): the first `kept` rows stay and the lines from `kept` on
    // follow them; with `kept` 0 the rows start afresh.
    void ShowLines(const LineArena& lines, std::size_t kept);
    int Rows() const;

    // The positions of the selected lines, in list order.
    std::vector<std::size_t> SelectedPositions() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    RejectedLinesModel* lines_;
    QMenu* menu_ = nullptr;
    ContextPopupHandler popupHandler_;
};

}  // namespace velotrap::app
