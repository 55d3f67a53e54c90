#include "app/update_prompt.h"

#include <QMessageBox>

#include "core/text/cp1251.h"

namespace velotrap::app {
namespace {

// The core's texts break lines with CR LF; a label wants a plain line feed.
QString BoxText(const std::string& text) {
    return QString::fromStdString(Cp1251ToUtf8(text))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

UpdatePrompt::UpdatePrompt(QWidget* parent, QString windowCaption, QString applicationTitle)
    : parent_(parent),
      windowCaption_(std::move(windowCaption)),
      applicationTitle_(std::move(applicationTitle)) {}

bool UpdatePrompt::AskDownload(const std::string& question) {
    QMessageBox box(QMessageBox::Question, windowCaption_, BoxText(question),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void UpdatePrompt::ShowMessage(const std::string& message) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle_, BoxText(message), QMessageBox::Ok,
                    parent_);
    box.exec();
}

}  // namespace velotrap::app
