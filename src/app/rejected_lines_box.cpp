/*
 * Shows the lines of a RejectedLinesModel and turns the user's selection into sorted row
 * positions. Right-button presses and releases are kept from QListView so that the selection
 * survives them. Shift+F10 is turned into a context menu event, so contextMenuEvent() is the one
 * place that calls the handler and then opens the menu.
 */
#include "app/rejected_lines_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/rejected_lines_model.h"
#include "app/window_names.h"

namespace velotrap::app {
namespace {

constexpr int kItemHeight = 13;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

}  // namespace

RejectedLinesBox::RejectedLinesBox(QWidget* parent)
    : QListView(parent), lines_(new RejectedLinesModel(this)) {
    setModel(lines_);
    setObjectName(QString::fromLatin1(kRejectedList));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view take one measured size for all rows; the delegate's constant height keeps that
    // true.
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

// The menu is kept as a plain pointer and not deleted here, so it must stay alive while pop-ups
// can be requested.
void RejectedLinesBox::SetPopupMenu(QMenu* menu, ContextPopupHandler handler) {
    menu_ = menu;
    popupHandler_ = std::move(handler);
}

void RejectedLinesBox::ShowLines(const LineArena& lines, std::size_t kept) {
    lines_->Show(lines, kept);
}

int RejectedLinesBox::Rows() const {
    return lines_->rowCount();
}

std::vector<std::size_t> RejectedLinesBox::SelectedPositions() const {
    // Read range by range: a selection of every line is one range, not an index per line.
    std::vector<std::size_t> positions;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            positions.push_back(static_cast<std::size_t>(row));
        }
    }
    // Ranges need not come in list order: rows 7 to 8 selected before row 2 give 7, 8, 2, sorted
    // here to 2, 7, 8. Removing neighbours that are equal works only after the sort.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

void RejectedLinesBox::mousePressEvent(QMouseEvent* event) {
    // A right click only moves the current line; the pop-up that follows acts on the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

// The press never reached QListView, so its release is held back too.
void RejectedLinesBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void RejectedLinesBox::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 asks for the pop-up menu from the keyboard, as the menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QRect line = visualRect(currentIndex());
        const QPoint inViewport = line.isValid() ? line.center() : QPoint(0, 0);
        // visualRect() answers in viewport coordinates, while the event is sent to the box itself,
        // whose frame shifts them.
        const QPoint point = viewport()->mapTo(this, inViewport);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, point, mapToGlobal(point));
        QCoreApplication::sendEvent(this, &request);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void RejectedLinesBox::contextMenuEvent(QContextMenuEvent* event) {
    // The handler goes first because popup() returns without waiting for a choice; changes it
    // makes to the menu are then in place when the menu appears. A keyboard request passes it an
    // empty point.
    if (popupHandler_) {
        std::optional<QPoint> point;
        if (event->reason() == QContextMenuEvent::Mouse) {
            point = event->pos();
        }
        popupHandler_(point);
    }
    if (menu_) {
        menu_->popup(event->globalPos());
    }
    event->accept();
}

}  // namespace velotrap::app
