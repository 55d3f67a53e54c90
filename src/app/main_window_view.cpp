// The main window as the window model's view: each call draws, asks or shows one thing.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <climits>

#include "app/database_dialog.h"
#include "app/gui_text.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/proxy_dialog.h"
#include "app/rejected_lines_box.h"
#include "app/summary_view.h"
#include "core/desktop/window_text.h"

namespace velotrap::app {
namespace {

int ProgressValue(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

}  // namespace

void MainWindow::SetCaption(const std::string& caption) {
    setWindowTitle(FromUtf8(caption));
    updatePrompt_.SetWindowCaption(windowTitle());
}

void MainWindow::SetEnabled(const ControlStates& states) {
    // A button that loses the focus by being disabled (Load, while it loads) gets it back once
    // it is enabled again, instead of leaving it wherever Qt moved it.
    QWidget* const focused = focusWidget();
    for (QPushButton* button : {loadButton_, saveButton_, readmitButton_, connectionButton_}) {
        if (button == focused) {
            focusToRestore_ = button;
        }
    }
    loadAction_->setEnabled(states.load);
    saveAction_->setEnabled(states.save);
    readmitAction_->setEnabled(states.readmit);
    connectionAction_->setEnabled(states.connection);
    iconsBox_->setEnabled(states.icons);
    soundBox_->setEnabled(states.sound);
    if (focusToRestore_ != nullptr && focusToRestore_->isEnabled()) {
        focusToRestore_->setFocus();
        focusToRestore_ = nullptr;
    }
}

void MainWindow::RebuildSummary() {
    summaryView_->Rebuild(categoryIcons_);
}

void MainWindow::ShowSummary() {
    if (summaryView_ != nullptr) {
        summaryView_->ShowSummary();
    }
}

void MainWindow::ShowRejectedLines(const LineArena& lines, std::size_t kept) {
    // The list keeps a current line where it had one, so the keyboard can go on from there.
    const int current = kept == 0 ? rejectedList_->currentIndex().row() : -1;
    rejectedList_->ShowLines(lines, kept);
    const int rows = rejectedList_->Rows();
    if (current >= 0 && rows > 0) {
        rejectedList_->selectionModel()->setCurrentIndex(
            rejectedList_->model()->index(std::min(current, rows - 1), 0),
            QItemSelectionModel::NoUpdate);
    }
}

void MainWindow::ShowLoadProgress(std::size_t position, std::size_t upper, bool last) {
    progressBar_->setMaximum(ProgressValue(upper));
    progressBar_->setValue(ProgressValue(position));
    // The bar repaints by itself only for a change that moves it by a whole chunk, so a load
    // that stops a line after the last round would go on showing that round's line.
    if (last) {
        progressBar_->update();
    }
}

void MainWindow::ProcessEvents() {
    QCoreApplication::processEvents();
}

CommentMode MainWindow::ChosenCommentMode() const {
    return SelectedCommentMode();
}

bool MainWindow::IconsTicked() const {
    return iconsBox_->isChecked();
}

bool MainWindow::SoundTicked() const {
    return soundBox_->isChecked();
}

std::vector<std::size_t> MainWindow::SelectedRejectedLines() const {
    return rejectedList_->SelectedPositions();
}

void MainWindow::ShowError(const std::string& text) {
    ShowErrorText(this, FromUtf8(text));
}

void MainWindow::ShowMessage(const std::string& text) {
    ShowPlainMessage(this, FromUtf8(text));
}

void MainWindow::ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) {
    app::ShowFilesCreated(this, FromUtf8(ClosingText(text, folder)),
                          QFile::decodeName(folder.c_str()));
}

bool MainWindow::AskYesNo(const std::string& question) {
    return updatePrompt_.AskDownload(question);
}

std::optional<std::filesystem::path> MainWindow::ChooseDatabaseFile() {
    const std::optional<QString> file = app::ChooseDatabaseFile(this);
    if (!file) {
        return std::nullopt;
    }
    return std::filesystem::path(QFile::encodeName(*file).toStdString());
}

void MainWindow::EditConnection(const std::filesystem::path& configFolder,
                                const std::filesystem::path& keyFile) {
    ProxyDialog dialog(configFolder, keyFile, this);
    dialog.exec();
}

bool MainWindow::ShowDownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) {
    return updatePrompt_.DownloadProgress(received, total);
}

void MainWindow::EndDownloadProgress() {
    updatePrompt_.EndDownloadProgress();
}

void MainWindow::MoveCurrentLineTo(std::optional<QPoint> point) {
    if (!point) {
        return;
    }
    const QModelIndex line = rejectedList_->indexAt(*point);
    if (line.isValid()) {
        rejectedList_->selectionModel()->setCurrentIndex(line, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace velotrap::app
