#pragma once

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/database/categories.h"
#include "core/database/working_state.h"
#include "core/export/export_formats.h"
#include "core/update/update_checker.h"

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

// Asks for the database file to load; nothing when the user cancels.
using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

struct MainWindowSetup {
    // Where config.ini, icons.dll and sound.dll, the folder csv and the downloaded archive lie.
    ProgramLayout layout;
    // The user's key for the proxy password.
    std::filesystem::path passwordKeyFile;
    ConfigurationReader readConfiguration = ReadConfiguration;
};

// The main window. It holds the controls and forwards every action to the working state and
// to the settings and update check. Each control and action keeps its classic name as its
// object name, by which tests find it; the members are named for what they do:
//
//   Label1 statusLabel_         BitBtn1 saveButton_        actLoadSpeedCam loadAction_
//   Label2 noticeLabel_         BitBtn2 loadButton_        actSaveCSV      saveAction_
//   lvSummary summaryView_      BitBtn3 readmitButton_     actAdd2SpeedCam readmitAction_
//   lbError rejectedList_       BitBtn4 connectionButton_  actLoadPrepare  resetAction_
//   PopupMenu1 rejectedMenu_    cbIcons iconsBox_          actCheckUpdate  checkUpdateAction_
//   rgComment commentGroup_     cbSound soundBox_          actInternet     connectionAction_
//   gSpeedCam progressBar_      ImageList1 categoryIcons_  actReadConfig   readConfigAction_
//   rgCommentRussian russianButton_, rgCommentTranslit translitButton_
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(MainWindowSetup setup);
    ~MainWindow() override;

    // The dialog of "Load SpeedCam.txt"; the default shows the file-open dialog.
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    // A load lets pending events run at every tenth line, but not again within this time of
    // the last round: each round costs a system call, which at every tenth line would make
    // the window load a large file several times slower than the converter. The first tenth
    // line always runs a round.
    void SetEventRoundInterval(std::chrono::microseconds interval) {
        eventRoundInterval_ = interval;
    }

    const WorkingState& State() const { return state_; }
    const UpdateChecker& Updates() const { return updates_; }
    bool Loading() const { return loading_; }

    // The comment language chosen in the comment group.
    CommentMode SelectedCommentMode() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class LoadSession;

    void CreateActions();
    void CreateControls();
    void SetTabOrder();
    // The start-up steps, in order: reset, saving disabled, this program's record, the caption,
    // the settings, and the update check when they ask for it.
    void StartUp();
    // Runs a handler from the window: an error ends it and is shown in the error box.
    void RunAction(const std::function<void()>& handler);
    void Connect(QAction* action, std::function<void()> handler);

    // The handlers of the actions. An error ends the handler and reaches the caller; triggered
    // from the window, the action shows it in the error box.
    void Reset();
    void LoadDatabase();
    // "Save CSV files", and the other formats from the save button's context menu: the ticked
    // categories into the format's own folder.
    void SaveFiles(const ExportFormat& format);
    void ReadmitSelected();
    void ReadConfig();
    void CheckUpdate();
    void EditConnection();
    // Before the rejected lines' pop-up opens: a line under a mouse's point becomes the
    // current line; the selection stays.
    void MoveCurrentLineTo(std::optional<QPoint> point);

    WorkingState state_;
    UpdateChecker updates_;
    FileChooser fileChooser_;
    std::chrono::microseconds eventRoundInterval_{1000};
    bool loading_ = false;
    bool closing_ = false;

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
};

}  // namespace velotrap::app
