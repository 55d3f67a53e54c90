#include "app/rejected_lines_box.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/gui_text.h"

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
    setObjectName(QStringLiteral("lbError"));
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
