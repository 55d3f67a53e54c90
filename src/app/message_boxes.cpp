#include "app/message_boxes.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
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
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
}

}  // namespace velotrap::app
