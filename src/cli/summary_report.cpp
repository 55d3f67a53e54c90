/*
 * Writes a heading line, then a line per category in table order, recoding the code page 1251
 * captions to UTF-8.
 */
#include "cli/summary_report.h"

#include "core/text/cp1251.h"

namespace velotrap::cli {

std::string SummaryReport(const Summary& summary) {
    std::string report;
    const auto& columns = SummaryColumns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        report += column == 0 ? "" : "\t";
        report += columns[column].caption;
    }
    report += '\n';
    for (const Category& category : Categories()) {
        report += Cp1251ToUtf8(category.Caption());
        // The first column holds the caption, so there is one cell fewer than columns: cell 0
        // falls under column 1.
        for (std::size_t cell = 0; cell + 1 < columns.size(); ++cell) {
            report += '\t';
            report += summary.CellText(category.index, cell);
        }
        report += '\n';
    }
    return report;
}

}  // namespace velotrap::cli
