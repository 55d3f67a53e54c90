#pragma once

#include <QAbstractListModel>
#include <cstddef>

#include "core/database/line_arena.h"

namespace velotrap::app {

// The rejected lines as rows of a list view: each row's text is read from the working state's
// arena when the view draws it, so a line costs the window nothing of its own.
class RejectedLinesModel : public QAbstractListModel {
public:
    explicit RejectedLinesModel(QObject* parent) : QAbstractListModel(parent) {}

    // Shows `lines`: the first `kept` rows stay, the lines from `kept` on follow them. With
    // `kept` 0 (or any other count than the rows shown) the rows start afresh.
    void Show(const LineArena& lines, std::size_t kept);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const LineArena* lines_ = nullptr;
    int rows_ = 0;
};

}  // namespace velotrap::app
