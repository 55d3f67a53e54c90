#include "app/rejected_lines_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/gui_text.h"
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

RejectedLinesBox::RejectedLinesBox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QString::fromLatin1(kRejectedList));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

void RejectedLinesBox::SetPopupMenu(QMenu* menu, ContextPopupHandler handler) {
    menu_ = menu;
    popupHandler_ = std::move(handler);
}

void RejectedLinesBox::AppendLines(const std::vector<std::string>& lines, std::size_t first) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size() - std::min(first, lines.size())));
    for (std::size_t i = first; i < lines.size(); ++i) {
        texts.append(FromCp1251(lines[i]));
    }
    addItems(texts);
}

void RejectedLinesBox::ShowLines(const std::vector<std::string>& lines) {
    clear();
    AppendLines(lines, 0);
}

std::vector<std::size_t> RejectedLinesBox::SelectedPositions() const {
    std::vector<std::size_t> positions;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        positions.push_back(static_cast<std::size_t>(index.row()));
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

void RejectedLinesBox::mousePressEvent(QMouseEvent* event) {
    // A right click only moves the current line; the pop-up that follows acts on the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void RejectedLinesBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void RejectedLinesBox::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 asks for the pop-up menu from the keyboard, as the menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QRect line = visualRect(currentIndex());
        const QPoint inViewport = line.isValid() ? line.center() : QPoint(0, 0);
        const QPoint point = viewport()->mapTo(this, inViewport);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, point, mapToGlobal(point));
        QCoreApplication::sendEvent(this, &request);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void RejectedLinesBox::contextMenuEvent(QContextMenuEvent* event) {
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
