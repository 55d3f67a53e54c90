#include "app/rejected_lines_model.h"

#include <algorithm>
#include <climits>

#include "app/gui_text.h"

namespace velotrap::app {
namespace {

int RowsOf(const LineArena& lines) {
    // A database of at most 2 GiB holds fewer lines than a row number reaches.
    return static_cast<int>(std::min<std::size_t>(lines.size(), INT_MAX));
}

}  // namespace

void RejectedLinesModel::Show(const LineArena& lines, std::size_t kept) {
    const int rows = RowsOf(lines);
    if (kept == 0 || kept != static_cast<std::size_t>(rows_) || lines_ != &lines) {
        beginResetModel();
        lines_ = &lines;
        rows_ = rows;
        endResetModel();
    } else if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

int RejectedLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant RejectedLinesModel::data(const QModelIndex& index, int role) const {
    // Between the arena's being emptied by a load and the load's telling the view, no row past
    // its end is read.
    if (role != Qt::DisplayRole || !index.isValid() || lines_ == nullptr ||
        static_cast<std::size_t>(index.row()) >= lines_->size()) {
        return {};
    }
    return FromCp1251((*lines_)[static_cast<std::size_t>(index.row())]);
}

Qt::ItemFlags RejectedLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

}  // namespace velotrap::app
