/*
 * Checks the tab-separated summary built from counts set by hand: its header, two of its rows and
 * its number of lines.
 */
#include "cli/summary_report.h"

#include <gtest/gtest.h>

namespace velotrap::cli {
namespace {

TEST(SummaryReport, ShowsCaptionsInUtf8AndEmptyCellsAsNothing) {
    Summary summary;
    summary.SetCountCells({0, 12});
    summary.CountSpeed(1, 110);
    const std::string report = SummaryReport(summary);
    const auto firstLineEnd = report.find('\n');
    EXPECT_EQ(report.substr(0, firstLineEnd),
              "Description\tCount\t5\t10\t20\t40\t50\t60\t70\t80\t90\t110");
    EXPECT_NE(report.find("\nРадар\t0\t\t\t\t\t\t\t\t\t\t\n"), std::string::npos);
    EXPECT_NE(report.find("\nКамера_на_светофоре\t12\t\t\t\t\t\t\t\t\t\t1\n"), std::string::npos);
    // The header and eleven category rows make twelve lines, each with its line end.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 12);
}

}  // namespace
}  // namespace velotrap::cli
