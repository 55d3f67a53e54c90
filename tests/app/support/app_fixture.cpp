/*
 * Drives the main window in tests with nobody at the screen, and reads back what it shows. Message
 * boxes and file dialogs block the code that opens them, so short timers look for the active modal
 * widget and answer it from inside its own event loop. A load sets the answer for the file dialog
 * first and then clicks the window's button. The other helpers write databases in code page 1251
 * from UTF-8 lines, read and move the rejected list through its model, and build the texts
 * expected in boxes.
 */
#include "support/app_fixture.h"
#include "app/window_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

#include "core/text/cp1251.h"

namespace velotrap::app::testing {

BoxCatcher::BoxCatcher(QMessageBox::StandardButton answer) : answer_(answer) {
    timer_.setInterval(5);
    // The timer still fires in the event loop that an open box runs, which lets Poll() act while
    // the caller waits. The lambda keeps `this`, so the catcher must stay where it was made.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void BoxCatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box that is active but not yet visible is left for a later tick.
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    bool windowVisible = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windowVisible |= qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible();
    }
    // Everything is copied before the click, which closes the box and lets its owner destroy it.
    boxes_.push_back(
        {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), windowVisible});
    // The wanted button comes first, then OK, then closing without a choice. The default answer on
    // a box with only Yes and No finds neither of the first two and rejects the box.
    if (QAbstractButton* chosen = box->button(answer_)) {
        chosen->click();
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}

FileDialogAnswerer::FileDialogAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void FileDialogAnswerer::Poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
        return;
    }
    ++shown_;
    // The answer is kept after use, so later dialogs get the same one until Answer() is called
    // again.
    if (answer_) {
        dialog->selectFile(*answer_);
        // QFileDialog takes the typed name as the dialog does when the user presses Open.
        static_cast<QDialog*>(dialog)->accept();
    } else {
        dialog->reject();
    }
    if (afterwards_) {
        // The zero timer holds the callback back until events next run. The exchange empties the
        // member first, so the callback runs once for each Answer().
        QTimer::singleShot(0, std::exchange(afterwards_, {}));
    }
}

std::string Cp1251(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

void WriteDatabase(const QString& path, const std::vector<std::string>& utf8Lines) {
    QFile file(path);
    // Opened without QIODevice::Text, so the CR LF below is written unchanged on any platform.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    for (const std::string& line : utf8Lines) {
        const std::string bytes = Utf8ToCp1251(line) + "\r\n";
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

Settings WithoutUpdateCheck(const std::filesystem::path&, const std::filesystem::path&) {
    Settings settings;
    settings.checkAtStartup = false;
    return settings;
}

int Rows(const QListView& list) {
    return list.model()->rowCount();
}

int CurrentRow(const QListView& list) {
    return list.currentIndex().row();
}

void SetCurrentRow(QListView& list, int row, QItemSelectionModel::SelectionFlags flags) {
    list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), flags);
}

void SelectRow(QListView& list, int row) {
    list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select);
}

QRect RowRect(const QListView& list, int row) {
    return list.visualRect(list.model()->index(row, 0));
}

QString RowText(const QListView& list, int row) {
    return list.model()->index(row, 0).data().toString();
}

// Walks the rows from the top, because the selection model's own list need not be in row order.
std::vector<std::size_t> SelectedRows(const QListView& list) {
    std::vector<std::size_t> rows;
    for (int row = 0; row < Rows(list); ++row) {
        if (list.selectionModel()->isSelected(list.model()->index(row, 0))) {
            rows.push_back(static_cast<std::size_t>(row));
        }
    }
    return rows;
}

WindowFixture::WindowFixture(SettingsReader reader) {
    if (!folder_.isValid()) {
        qFatal("no temporary folder");
    }
    const std::filesystem::path folder = QFile::encodeName(folder_.path()).toStdString();
    // Made last, when the folder is known to exist and the dialog answerer is already polling. The
    // key file's path lies in the temporary folder too.
    window_ = std::make_unique<MainWindow>(
        MainWindowSetup{PortableLayout(folder), folder / "password.key", std::move(reader)});
}

QString WindowFixture::Database(const QString& name, const std::vector<std::string>& utf8Lines) {
    const QString path = FilePath(name);
    WriteDatabase(path, utf8Lines);
    return path;
}

void WindowFixture::Load(const std::optional<QString>& path, std::function<void()> duringLoad) {
    // The answer must be in place before the click, which opens the dialog.
    files_.Answer(path, std::move(duringLoad));
    Find<QPushButton>(kLoadButton).click();
}

QString WindowFixture::Cell(int row, int column) const {
    const QTableWidgetItem* item = Find<QTableWidget>(kSummaryView).item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<no item>");
}

std::vector<QString> WindowFixture::RejectedShown() const {
    std::vector<QString> lines;
    const auto& list = Find<QListView>(kRejectedList);
    for (int i = 0; i < Rows(list); ++i) {
        lines.push_back(RowText(list, i));
    }
    return lines;
}

QString ClosingBox(const WindowFixture& fixture, const QString& folder, const QString& text) {
    // "csv" gives the folder's full path with a closing slash; SavedBox() names its folder without
    // one.
    return text + QStringLiteral("\nFolder: ") + fixture.FilePath(folder) + QLatin1Char('/');
}

QString SavedBox(const std::filesystem::path& archive) {
    return QString::fromUtf8("Файл сохранен под именем Velotrap_NEW.zip\nFolder: ") +
           QFile::decodeName(archive.parent_path().c_str());
}

// A header and eight records. Records 7 and 8 have no comment and end up in the rejected list;
// tests rely on these counts and on the order.
std::vector<std::string> SampleDatabase() {
    return {
        "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION",
        "1,37.61,55.75,1,60,1,90 //Москва --- ул. Ленина",
        "2,37.62,55.76,1,60,1,90 //Москва --- Тверская, 5",
        "3,30.31,59.93,2,40,0,0 //Питер",
        "4,49.12,55.78,101,60,0,0 //Казань --- зона",
        "5,49.13,55.79,101,30,0,0 //Казань --- зона 30",
        "6,44.00,56.32,103,50,0,0 //Самара",
        "7,39.70,47.23,1,110,1,0",
        "8,39.18,51.67,106,0,0,0",
    };
}

}  // namespace velotrap::app::testing
