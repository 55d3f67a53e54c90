#pragma once

#include <QIcon>
#include <QTableWidget>
#include <array>

#include "core/database/categories.h"
#include "core/database/summary.h"

namespace velotrap::app {

// lvSummary: one checkable row per category with its icon and caption, the count column and
// the ten speed columns. The cells show the summary's cells; ticks go into the summary. It is
// one stop in the tab order; the arrow keys move inside it and Space ticks the current row.
class SummaryView : public QTableWidget {
public:
    // The integer tag of each column ("Description" and "Count" -1, the speeds after them).
    static constexpr int kTagRole = Qt::UserRole;

    SummaryView(Summary& summary, QWidget* parent);

    // The reset's part of the summary: rows rebuilt unticked with their captions and icons,
    // empty cells, and the column widths: the first fits the widest category caption with 50 pixels
    // to spare, the others share the rest of the client width equally.
    void Rebuild(const std::array<QIcon, kCategoryCount>& icons);

    // Shows the summary's cells and ticks.
    void ShowSummary();

    // The background of a row: odd rows in the light 3-D colour, even rows white.
    QColor RowColour(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetColumnWidths();
    void TickChanged(QTableWidgetItem* item);

    Summary& summary_;
    bool showing_ = false;
};

}  // namespace velotrap::app
