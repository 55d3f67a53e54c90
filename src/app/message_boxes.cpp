#include "app/message_boxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <string>

#include "app/app_title.h"
#include "app/gui_text.h"
#include "core/desktop/window_text.h"

namespace velotrap::app {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

// Hands the folder to the desktop's opener without waiting for it, so that the window goes on
// while a file manager starts. The opener has no parent: a file manager that it runs in its
// own place must not end with the window.
void OpenFolder(QWidget* parent, const QString& folder) {
    auto* opener = new QProcess();
    const auto failed = [owner = QPointer<QWidget>(parent), folder] {
        // The user can still go there by its name.
        ShowPlainMessage(owner, QStringLiteral("Cannot open folder %1").arg(folder));
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             opener->deleteLater();
                             failed();
                         }
                     });
    // xdg-open says by its status whether anything took the folder (3: nothing opens it).
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int status, QProcess::ExitStatus exit) {
                         opener->deleteLater();
                         if (exit != QProcess::NormalExit || status != 0) {
                             failed();
                         }
                     });
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->start(QStringLiteral("xdg-open"), {folder});
}

}  // namespace

void ShowErrorBox(QWidget* parent, std::string_view message) {
    ShowErrorText(parent, FromUtf8(ErrorBoxDisplayText(message)));
}

void ShowErrorText(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Critical, text);
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowFilesCreated(QWidget* parent, const QString& text, const QString& folder) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    QPushButton* open =
        box.addButton(QString::fromLatin1(kOpenFolderCaption), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == open) {
        OpenFolder(parent, folder);
    }
}

}  // namespace velotrap::app
