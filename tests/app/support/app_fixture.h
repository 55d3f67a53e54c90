#pragma once

#include <QListView>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"

namespace velotrap::app::testing {

// A message box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Whether a main window was on the screen while the box was up.
    bool windowVisible = false;
};

// Answers every message box that opens while it lives with `answer` (OK where the box has no
// such button), and keeps what each showed.
class BoxCatcher {
public:
    explicit BoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);
    const std::vector<SeenBox>& Boxes() const { return boxes_; }

private:
    void Poll();

    QMessageBox::StandardButton answer_;
    QTimer timer_;
    std::vector<SeenBox> boxes_;
};

// Answers every file dialog that opens while it lives: the file `Answer` named is chosen, or
// the dialog is cancelled when it named none. `afterwards` runs once, when events next run
// after the dialog has closed (in a load, its first event round).
class FileDialogAnswerer {
public:
    FileDialogAnswerer();
    void Answer(std::optional<QString> path, std::function<void()> afterwards = {}) {
        answer_ = std::move(path);
        afterwards_ = std::move(afterwards);
    }
    int DialogsShown() const { return shown_; }

private:
    void Poll();

    QTimer timer_;
    std::optional<QString> answer_;
    std::function<void()> afterwards_;
    int shown_ = 0;
};

// Lines written in UTF-8, saved as a database file does: code page 1251, CR LF after each.
void WriteDatabase(const QString& path, const std::vector<std::string>& utf8Lines);

// A code page 1251 text written in UTF-8.
std::string Cp1251(std::string_view utf8);

// Settings that start no update check, whatever config.ini holds.
Settings WithoutUpdateCheck(const std::filesystem::path& programFolder,
                            const std::filesystem::path& keyFile);

// The rejected lines' list, read and moved as the user's clicks and keys would.
int Rows(const QListView& list);
int CurrentRow(const QListView& list);
// Makes `row` the current line; by default it also becomes the selection's current part.
void SetCurrentRow(QListView& list, int row,
                   QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::SelectCurrent);
// Adds `row` to the selection.
void SelectRow(QListView& list, int row);
QRect RowRect(const QListView& list, int row);
QString RowText(const QListView& list, int row);
// The positions of the selected lines, in list order.
std::vector<std::size_t> SelectedRows(const QListView& list);

// A window over a program folder of its own, whose file dialog answers with `chosen`. Its
// settings come from `reader`.
class WindowFixture {
public:
    explicit WindowFixture(SettingsReader reader = WithoutUpdateCheck);

    MainWindow& Window() { return *window_; }

    // A control or an action of the window by its object name; the test stops when it is
    // missing.
    template <typename T>
    T& Find(const char* name) const {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("the window has no %s", name);
        }
        return *found;
    }
    QString ProgramFolder() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    // Writes a database into the program folder and returns its path.
    QString Database(const QString& name, const std::vector<std::string>& utf8Lines);

    // Loads through the window's button: the dialog answers `path` (nothing: cancelled), and
    // `duringLoad` runs when the load first lets events run.
    void Load(const std::optional<QString>& path, std::function<void()> duringLoad = {});
    int DialogsShown() const { return files_.DialogsShown(); }

    // The texts shown in the summary's cell of a row and column.
    QString Cell(int row, int column) const;
    std::vector<QString> RejectedShown() const;

private:
    QTemporaryDir folder_;
    FileDialogAnswerer files_;
    std::unique_ptr<MainWindow> window_;
};

// The closing box of an export into the fixture's `folder` ("csv", "gpx", ...): `text` and the
// folder's full path below it.
QString ClosingBox(const WindowFixture& fixture, const QString& folder, const QString& text);

// The box that says the archive has been saved as `archive`, naming its folder below.
QString SavedBox(const std::filesystem::path& archive);

// The database that most tests load: eight records of which two have no comment.
std::vector<std::string> SampleDatabase();

}  // namespace velotrap::app::testing
