#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/local_info.h"
#include "app/rejected_lines_box.h"
#include "app/summary_view.h"
#include "core/database/categories.h"
#include "core/database/working_state.h"
#include "core/update/http_client.h"

namespace velotrap::app {

class TfrmMain;

// The steps that the configuration file, the update check and the connection settings bring
// to the window. Start-up runs `readConfig` and then, when CheckUpdate is set, `checkUpdate`;
// BitBtn4 runs `internet`. An action without a handler stays disabled.
struct ShellHandlers {
    std::function<void(TfrmMain&)> readConfig;
    std::function<void(TfrmMain&)> checkUpdate;
    std::function<void(TfrmMain&)> internet;
};

// Asks for the database file to load; nothing when the user cancels.
using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

struct MainWindowSetup {
    std::filesystem::path programFolder;
    ShellHandlers handlers;
};

// The main window. It holds the controls and forwards every action to the working state.
class TfrmMain : public QMainWindow {
public:
    explicit TfrmMain(MainWindowSetup setup);
    ~TfrmMain() override;

    // The dialog of "Load SpeedCam.txt"; the default shows the file-open dialog.
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    // A load lets pending events run at every tenth line, but not again within this time of
    // the last round: each round costs a system call, which at every tenth line would make
    // the window load a large file several times slower than the converter. The first tenth
    // line always runs a round.
    void SetEventRoundInterval(std::chrono::microseconds interval) {
        eventRoundInterval_ = interval;
    }

    WorkingState& State() { return state_; }
    bool Loading() const { return loading_; }

    // The comment language chosen in rgComment.
    CommentMode SelectedCommentMode() const;

    // Controls, named as on the window.
    QLabel* Label1;
    QLabel* Label2;
    SummaryView* lvSummary;
    RejectedLinesBox* lbError;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QGroupBox* rgComment;
    QRadioButton* rgCommentRussian;
    QRadioButton* rgCommentTranslit;
    QProgressBar* gSpeedCam;
    QCheckBox* cbIcons;
    QCheckBox* cbSound;
    QMenu* PopupMenu1;

    // ActionList1.
    QAction* actLoadSpeedCam;
    QAction* actSaveCSV;
    QAction* actAdd2SpeedCam;
    QAction* actLoadPrepare;
    QAction* actCheckUpdate;
    QAction* actInternet;
    QAction* actReadConfig;

    // ImageList1: the category icons.
    std::array<QIcon, kCategoryCount> ImageList1;

    ProgramInfo LocalInfo;
    ProgramInfo RemoteInfo;
    bool UseProxy = false;
    bool CheckUpdate = false;
    // The HTTP client of the update check; actReadConfig gives it the proxy settings.
    HttpClient IdHTTP1;

    // Handlers of the actions. An error ends the handler and reaches the caller; triggered
    // from the window, the action shows it in the error box.
    void actLoadPrepareExecute();
    void actLoadSpeedCamExecute();
    void actSaveCSVExecute();
    void actAdd2SpeedCamExecute();
    void lbErrorContextPopup(std::optional<QPoint> point);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class LoadSession;

    void CreateControls();
    void CreateActions();
    void SetTabOrder();
    void FormCreate();
    // Runs a handler from the window: an error ends it and is shown in the error box.
    void RunAction(const std::function<void()>& handler);
    void Connect(QAction* action, std::function<void()> handler);

    WorkingState state_;
    ShellHandlers handlers_;
    FileChooser fileChooser_;
    std::chrono::microseconds eventRoundInterval_{1000};
    bool loading_ = false;
    bool closing_ = false;
};

}  // namespace velotrap::app
