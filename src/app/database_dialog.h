#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QFileDialog;
class QWidget;

namespace velotrap::app {

// "SpeedCam files (*.txt)" first, then "All files (*.*)". The first also finds upper-case
// names, as the dialog matches names without regard to letter case.
QStringList DatabaseNameFilters();

// The first size of the file-open dialog: its columns readable, and within a 1024 x 768 screen.
inline constexpr QSize kDatabaseDialogSize(760, 480);

// The file-open dialog of "Load SpeedCam.txt": the two filters, the first one chosen; no
// title, starting folder or default extension of its own; kDatabaseDialogSize. A typed name of
// a file that does not exist is accepted (loading then reports it).
void ConfigureDatabaseDialog(QFileDialog& dialog);

// Shows the dialog; nothing when the user cancels.
std::optional<QString> ChooseDatabaseFile(QWidget* parent);

}  // namespace velotrap::app
