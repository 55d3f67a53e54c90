#include "app/message_boxes.h"

#include <QMessageBox>
#include <string>

#include "app/app_title.h"
#include "app/gui_text.h"
#include "core/error.h"

namespace velotrap::app {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

void ShowErrorBox(QWidget* parent, std::string_view message) {
    ShowBox(parent, QMessageBox::Critical, MessageForDisplay(ErrorBoxText(std::string(message))));
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

}  // namespace velotrap::app
