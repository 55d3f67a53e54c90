#include "app/summary_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QScrollBar>

#include "app/artwork.h"
#include "app/gui_text.h"
#include "core/desktop/window_text.h"

namespace velotrap::app {
namespace {

// An 18-pixel icon with a pixel above and below it.
constexpr int kRowHeight = 20;

// The check box, the icon and the caption sit close together, so that the first column's 50
// pixels beyond its longest caption hold the check box and the icon.
class SummaryStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QString CellText(const Summary& summary, std::size_t row, std::size_t cell) {
    return QString::fromStdString(summary.CellText(row, cell));
}

}  // namespace

SummaryView::SummaryView(Summary& summary, QWidget* parent)
    : QTableWidget(static_cast<int>(kCategoryCount), static_cast<int>(kSummaryColumnCount), parent),
      summary_(summary) {
    setObjectName(QStringLiteral("lvSummary"));
    auto* style = new SummaryStyle();
    style->setParent(this);
    setStyle(style);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One stop in the window's tab order: Tab leaves the table, the arrow keys move inside it.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setIconSize(kIconSize);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);

    for (std::size_t column = 0; column < kSummaryColumnCount; ++column) {
        const SummaryColumn& info = SummaryColumns()[column];
        auto* header = new QTableWidgetItem(FromUtf8(info.caption));
        header->setData(kTagRole, info.tag);
        header->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        setHorizontalHeaderItem(static_cast<int>(column), header);
    }
    connect(this, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { TickChanged(item); });
}

QColor SummaryView::RowColour(int row) const {
    return row % 2 == 1 ? palette().color(QPalette::Midlight) : QColor(Qt::white);
}

void SummaryView::Rebuild(const std::array<QIcon, kCategoryCount>& icons) {
    showing_ = true;
    clearContents();
    for (const Category& category : Categories()) {
        const int row = static_cast<int>(category.index);
        const QBrush background(RowColour(row));
        auto* caption = new QTableWidgetItem(icons[category.index], FromUtf8(category.captionUtf8));
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        caption->setCheckState(Qt::Unchecked);
        caption->setBackground(background);
        setItem(row, 0, caption);
        for (int column = 1; column < columnCount(); ++column) {
            auto* cell = new QTableWidgetItem();
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(background);
            setItem(row, column, cell);
        }
    }
    showing_ = false;
    SetColumnWidths();
}

void SummaryView::SetColumnWidths() {
    const int first = QFontMetrics(font()).horizontalAdvance(FromUtf8(kWidestCategoryCaption)) + 50;
    // The client width from the frame and the header's margins, brought up to date first: the
    // start-up reset comes before the view has ever been laid out.
    updateGeometries();
    const QMargins margins = viewportMargins();
    int clientWidth = contentsRect().width() - margins.left() - margins.right();
    if (isVisible() && verticalScrollBar()->isVisible()) {
        clientWidth -= verticalScrollBar()->width();
    }
    const int others = (clientWidth - first) / (columnCount() - 1);
    setColumnWidth(0, first);
    for (int column = 1; column < columnCount(); ++column) {
        setColumnWidth(column, others);
    }
}

void SummaryView::ShowSummary() {
    showing_ = true;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        const int r = static_cast<int>(row);
        if (QTableWidgetItem* caption = item(r, 0)) {
            caption->setCheckState(summary_.Ticked(row) ? Qt::Checked : Qt::Unchecked);
        }
        // Cell k is shown in column k + 1; the last cell is shown nowhere.
        for (int column = 1; column < columnCount(); ++column) {
            if (QTableWidgetItem* cell = item(r, column)) {
                cell->setText(CellText(summary_, row, static_cast<std::size_t>(column - 1)));
            }
        }
    }
    showing_ = false;
}

void SummaryView::keyPressEvent(QKeyEvent* event) {
    // Space ticks the current row from whichever of its cells is current.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (QTableWidgetItem* caption = item(currentRow(), 0)) {
            caption->setCheckState(caption->checkState() == Qt::Checked ? Qt::Unchecked
                                                                        : Qt::Checked);
        }
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void SummaryView::TickChanged(QTableWidgetItem* item) {
    if (showing_ || item->column() != 0) {
        return;
    }
    summary_.SetTicked(static_cast<std::size_t>(item->row()), item->checkState() == Qt::Checked);
}

}  // namespace velotrap::app
