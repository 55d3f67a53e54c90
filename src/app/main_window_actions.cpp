#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <algorithm>
#include <climits>

#include "app/app_title.h"
#include "app/gui_text.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/proxy_dialog.h"
#include "app/rejected_lines_box.h"
#include "app/summary_view.h"
#include "app/update_prompt.h"
#include "core/export/export.h"

namespace velotrap::app {
namespace {

// Thrown out of a load when the window was closed while the load let events run.
struct LoadAbandoned {};

int ProgressValue(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

}  // namespace

// What the window does around one load: the other actions are held off while the load lets
// events run, the progress bar and the rejected lines follow the load, and on every way out
// the window shows where the load stopped.
class MainWindow::LoadSession {
public:
    explicit LoadSession(MainWindow& window) : window_(window) {
        window_.loading_ = true;
        for (std::size_t i = 0; i < held_.size(); ++i) {
            wasEnabled_[i] = held_[i]->isEnabled();
            held_[i]->setEnabled(false);
        }
    }

    ~LoadSession() {
        if (started_) {
            ShowProgress();
            // The bar repaints by itself only for a change that moves it by a whole chunk, so a
            // load that stops a line after the last round would go on showing that round's line.
            window_.progressBar_->update();
        }
        ShowNewRejectedLines();
        for (std::size_t i = 0; i < held_.size(); ++i) {
            held_[i]->setEnabled(wasEnabled_[i]);
        }
        window_.saveAction_->setEnabled(window_.state_.SaveEnabled());
        window_.loading_ = false;
    }

    LoadSession(const LoadSession&) = delete;
    LoadSession& operator=(const LoadSession&) = delete;

    void Progress(std::size_t position, std::size_t upper, bool processMessages) {
        if (!started_) {
            // The header has been accepted: the rejected lines of the file before go.
            started_ = true;
            window_.rejectedList_->clear();
        }
        position_ = position;
        upper_ = upper;
        // Nothing is painted between two event rounds, so the bar is set only where it can show.
        if (processMessages && RoundDue()) {
            ShowProgress();
            if (ListGrewEnough()) {
                ShowNewRejectedLines();
            }
            QCoreApplication::processEvents();
            if (window_.closing_) {
                throw LoadAbandoned{};
            }
        }
    }

private:
    bool RoundDue() {
        const auto interval =
            std::chrono::duration_cast<std::chrono::nanoseconds>(window_.eventRoundInterval_);
        if (sinceRound_.isValid() && sinceRound_.nsecsElapsed() < interval.count()) {
            return false;
        }
        sinceRound_.start();
        return true;
    }

    void ShowProgress() {
        QProgressBar& bar = *window_.progressBar_;
        bar.setMaximum(ProgressValue(upper_));
        bar.setValue(ProgressValue(position_));
    }

    // Each addition makes the list lay itself out anew, so lines are shown in batches that grow
    // with the list: as many new lines as it already shows, and at the end of the load.
    bool ListGrewEnough() const {
        const std::size_t shown = static_cast<std::size_t>(window_.rejectedList_->count());
        return window_.state_.RejectedLines().size() - shown >= std::max<std::size_t>(shown, 1);
    }

    // The list shows the working state's rejected lines: those of the file before until the
    // load empties them, then the new ones as they come.
    void ShowNewRejectedLines() {
        const auto& lines = window_.state_.RejectedLines();
        RejectedLinesBox& list = *window_.rejectedList_;
        const auto shown = static_cast<std::size_t>(list.count());
        if (shown > lines.size()) {
            list.ShowLines(lines);
        } else {
            list.AppendLines(lines, shown);
        }
    }

    MainWindow& window_;
    const std::array<QAction*, 4> held_{window_.loadAction_, window_.saveAction_,
                                        window_.readmitAction_, window_.connectionAction_};
    std::array<bool, 4> wasEnabled_{};
    bool started_ = false;
    std::size_t position_ = 0;
    std::size_t upper_ = 0;
    QElapsedTimer sinceRound_;
};

void MainWindow::Reset() {
    state_.Reset();
    iconsBox_->setEnabled(state_.IconsAvailable());
    soundBox_->setEnabled(state_.SoundAvailable());
    summaryView_->Rebuild(categoryIcons_);
    summaryView_->ShowSummary();
}

void MainWindow::LoadDatabase() {
    const std::optional<QString> file = fileChooser_(this);
    if (!file) {
        return;
    }
    LoadSession session(*this);
    Reset();
    LoadHooks hooks;
    hooks.commentMode = [this] { return SelectedCommentMode(); };
    hooks.progress = [&session](std::size_t position, std::size_t upper, bool processMessages) {
        session.Progress(position, upper, processMessages);
    };
    try {
        if (state_.Load(QFile::encodeName(*file).toStdString(), hooks) ==
            LoadOutcome::HeaderRefused) {
            ShowPlainMessage(this, FromUtf8(kIncorrectFileMessage));
        }
    } catch (const LoadAbandoned&) {
        // The window is closing; the program ends without anything more to show.
    }
}

void MainWindow::SaveFiles(const ExportFormat& format) {
    ExportChoice choice;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        choice.ticked[row] = state_.GetSummary().Ticked(row);
    }
    choice.withIcons = iconsBox_->isChecked();
    choice.withSound = soundBox_->isChecked();
    choice.format = &format;
    const ExportResult result = Export(state_, state_.Layout(), choice);
    std::string message = result.closingMessage;
    if (!result.leftOutMessage.empty()) {
        message += '\n';
        message += result.leftOutMessage;
    }
    ShowFilesCreated(this, FromUtf8(message), QFile::decodeName(result.folder.c_str()));
}

void MainWindow::ReadmitSelected() {
    // Exactly one selected line while the current line is another: the selected line is the one
    // re-admitted, being the line the user sees highlighted.
    const std::vector<std::size_t> positions = rejectedList_->SelectedPositions();
    if (positions.empty()) {
        return;
    }
    state_.Readmit(positions, SelectedCommentMode());
    rejectedList_->ShowLines(state_.RejectedLines());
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

void MainWindow::ReadConfig() {
    updates_.ReadConfig();
}

void MainWindow::CheckUpdate() {
    // Start-up runs this before the window is shown: the boxes stand on their own.
    UpdatePrompt prompt(this, windowTitle(), kApplicationTitle);
    updates_.Check(prompt);
}

void MainWindow::EditConnection() {
    {
        ProxyDialog dialog(state_.Layout().configFolder, updates_.KeyFile(), this);
        dialog.exec();
    }
    ReadConfig();
}

}  // namespace velotrap::app
