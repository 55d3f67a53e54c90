#pragma once

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/update_prompt.h"
#include "core/database/categories.h"
#include "core/desktop/window_model.h"
#include "core/desktop/window_view.h"
#include "core/export/export_formats.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velotrap::app {

class RejectedLinesBox;
class SummaryView;

using MainWindowSetup = WindowModelSetup;

// The main window: a view of the window model. It draws what the model tells it and forwards
// every action to the model. Each control and action keeps its classic name as its object name
// (window_names.h), by which tests find it; the members are named for what they do:
//
//   Label1 statusLabel_         BitBtn1 saveButton_        actLoadSpeedCam loadAction_
//   Label2 noticeLabel_         BitBtn2 loadButton_        actSaveCSV      saveAction_
//   lvSummary summaryView_      BitBtn3 readmitButton_     actAdd2SpeedCam readmitAction_
//   lbError rejectedList_       BitBtn4 connectionButton_  actLoadPrepare  resetAction_
//   PopupMenu1 rejectedMenu_    cbIcons iconsBox_          actCheckUpdate  checkUpdateAction_
//   rgComment commentGroup_     cbSound soundBox_          actInternet     connectionAction_
//   gSpeedCam progressBar_      ImageList1 categoryIcons_  actReadConfig   readConfigAction_
//   rgCommentRussian russianButton_, rgCommentTranslit translitButton_
class MainWindow : public QMainWindow, private WindowView {
public:
    explicit MainWindow(MainWindowSetup setup);
    ~MainWindow() override;

    WindowModel& Model() { return model_; }
    const WindowModel& Model() const { return model_; }
    const WorkingState& State() const { return model_.State(); }
    const UpdateChecker& Updates() const { return model_.Updates(); }
    const velotrap::Settings& CurrentSettings() const { return model_.CurrentSettings(); }
    bool Loading() const { return model_.Loading(); }
    void SetEventRoundInterval(std::chrono::microseconds interval) {
        model_.SetEventRoundInterval(interval);
    }

    // The comment language chosen in the comment group.
    CommentMode SelectedCommentMode() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateControls();
    void SetTabOrder();
    // Runs the model's handler when the action is triggered; an error shows in the error box.
    void Connect(QAction* action, std::function<void()> handler);
    // Before the rejected lines' pop-up opens: a line under a mouse's point becomes the
    // current line; the selection stays.
    void MoveCurrentLineTo(std::optional<QPoint> point);

    // WindowView
    void SetCaption(const std::string& caption) override;
    void SetEnabled(const ControlStates& states) override;
    void RebuildSummary() override;
    void ShowSummary() override;
    void ShowRejectedLines(const LineArena& lines, std::size_t kept) override;
    void ShowLoadProgress(std::size_t position, std::size_t upper, bool last) override;
    void ProcessEvents() override;
    CommentMode ChosenCommentMode() const override;
    bool IconsTicked() const override;
    bool SoundTicked() const override;
    std::vector<std::size_t> SelectedRejectedLines() const override;
    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowFilesCreated(const std::string& text, const std::filesystem::path& folder) override;
    bool AskYesNo(const std::string& question) override;
    std::optional<std::filesystem::path> ChooseDatabaseFile() override;
    void EditConnection(const std::filesystem::path& configFolder,
                        const std::filesystem::path& keyFile) override;
    bool ShowDownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) override;
    void EndDownloadProgress() override;

    // The update check's boxes; the start-up check runs before the window is shown, so they
    // stand on their own.
    UpdatePrompt updatePrompt_;
    WindowModel model_;

    std::array<QIcon, kCategoryCount> categoryIcons_;

    QAction* loadAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    // "Save GPX files" and the other formats after CSV: enabled with saveAction_.
    std::vector<QAction*> otherFormatActions_;
    QAction* readmitAction_ = nullptr;
    QAction* resetAction_ = nullptr;
    QAction* checkUpdateAction_ = nullptr;
    QAction* connectionAction_ = nullptr;
    QAction* readConfigAction_ = nullptr;

    QLabel* statusLabel_ = nullptr;
    QLabel* noticeLabel_ = nullptr;
    SummaryView* summaryView_ = nullptr;
    RejectedLinesBox* rejectedList_ = nullptr;
    QMenu* rejectedMenu_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* readmitButton_ = nullptr;
    QPushButton* connectionButton_ = nullptr;
    QGroupBox* commentGroup_ = nullptr;
    QRadioButton* russianButton_ = nullptr;
    QRadioButton* translitButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QCheckBox* iconsBox_ = nullptr;
    QCheckBox* soundBox_ = nullptr;
    // The button that had the focus when it was disabled.
    QPushButton* focusToRestore_ = nullptr;
};

}  // namespace velotrap::app
