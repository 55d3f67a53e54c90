#include "app/database_dialog.h"

#include <QFileDialog>

namespace velotrap::app {

QStringList DatabaseNameFilters() {
    return {QStringLiteral("SpeedCam files (*.txt)"), QStringLiteral("All files (*.*)")};
}

void ConfigureDatabaseDialog(QFileDialog& dialog) {
    // The same dialog on every desktop, so that it behaves as described here and in the tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilters(DatabaseNameFilters());
    dialog.selectNameFilter(DatabaseNameFilters().front());
    // Qt's own first size cuts the columns of names, sizes and dates short.
    dialog.resize(kDatabaseDialogSize);
}

std::optional<QString> ChooseDatabaseFile(QWidget* parent) {
    QFileDialog dialog(parent);
    ConfigureDatabaseDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

}  // namespace velotrap::app
