#include "app/proxy_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/app_title.h"
#include "app/gui_text.h"
#include "app/message_boxes.h"
#include "core/config/connection_form.h"
#include "core/config/protected_password.h"
#include "core/error.h"
#include "core/text/cp1251.h"

namespace velotrap::app {
namespace {

std::string ToCp1251(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

// The error box with a second button that closes the dialog without saving; true when the
// user chose that button.
bool AskToLeaveWithoutSaving(QWidget* parent, const Error& error) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle,
                    MessageForDisplay(ErrorBoxText(error.what())), QMessageBox::Ok, parent);
    QPushButton* leave = box.addButton("Close without saving", QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == leave;
}

// An edit with its caption above it, as one labelled control.
QLineEdit* AddLabelledEdit(QWidget* parent, const char* caption, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(10, top, 225, 21);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(10, top - 16, 225, 13);
    label->setBuddy(edit);
    return edit;
}

}  // namespace

TfrmProxyParam::TfrmProxyParam(std::filesystem::path programFolder, std::filesystem::path keyFile,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      keyFile_(std::move(keyFile)) {
    // The main window's font, as the dialog's own controls are laid out for it.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(QString::fromUtf8("Настройки подключения"));
    setFixedSize(243, 224);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(160, 194, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    leProxyHost = AddLabelledEdit(this, "Proxy Host", 45);
    leProxyHost->setObjectName("leProxyHost");
    leProxyPort = AddLabelledEdit(this, "Proxy Port", 85);
    leProxyPort->setObjectName("leProxyPort");
    leProxyUser = AddLabelledEdit(this, "Proxy User", 125);
    leProxyUser->setObjectName("leProxyUser");
    leProxyPassword = AddLabelledEdit(this, "Proxy Password", 165);
    leProxyPassword->setObjectName("leProxyPassword");
    leProxyPassword->setEchoMode(QLineEdit::Password);
    // Longer texts would not read back whole from config.ini.
    leProxyHost->setMaxLength(static_cast<int>(kMaxProfileValueLength));
    leProxyUser->setMaxLength(static_cast<int>(kMaxProfileValueLength));
    leProxyPassword->setMaxLength(static_cast<int>(kMaxProtectablePasswordLength));

    cbUseProxy = new QCheckBox("Use Proxy", this);
    cbUseProxy->setObjectName("cbUseProxy");
    cbUseProxy->setGeometry(10, 5, 97, 17);
    cbCheckUpdate = new QCheckBox("Check Update", this);
    cbCheckUpdate->setObjectName("cbCheckUpdate");
    cbCheckUpdate->setGeometry(130, 5, 97, 17);

    setTabOrder(BitBtn1, leProxyHost);
    setTabOrder(leProxyHost, leProxyPort);
    setTabOrder(leProxyPort, leProxyUser);
    setTabOrder(leProxyUser, leProxyPassword);
    setTabOrder(leProxyPassword, cbUseProxy);
    setTabOrder(cbUseProxy, cbCheckUpdate);
    BitBtn1->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    LoadSettings();
}

void TfrmProxyParam::LoadSettings() {
    const ConnectionForm form = LoadConnectionForm(programFolder_, keyFile_);
    cbUseProxy->setChecked(form.useProxy);
    cbCheckUpdate->setChecked(form.checkUpdate);
    leProxyHost->setText(FromCp1251(form.proxyHost));
    leProxyPort->setText(FromCp1251(form.proxyPort));
    leProxyUser->setText(FromCp1251(form.proxyUser));
    leProxyPassword->setText(FromCp1251(form.proxyPassword));
}

ConnectionForm TfrmProxyParam::FormFromControls() const {
    ConnectionForm form;
    form.useProxy = cbUseProxy->isChecked();
    form.checkUpdate = cbCheckUpdate->isChecked();
    form.proxyHost = ToCp1251(leProxyHost->text());
    form.proxyPort = ToCp1251(leProxyPort->text());
    form.proxyUser = ToCp1251(leProxyUser->text());
    form.proxyPassword = ToCp1251(leProxyPassword->text());
    return form;
}

bool TfrmProxyParam::SaveSettings() {
    try {
        SaveConnectionForm(programFolder_, FormFromControls(), keyFile_);
        return true;
    } catch (const ConversionError& error) {
        // The user can correct the port, or untick "Use Proxy", and close again.
        ShowErrorBox(this, error.what());
        return false;
    } catch (const Error& error) {
        // Nothing in the dialog can make the file writable: let the user leave without saving.
        return AskToLeaveWithoutSaving(this, error);
    }
}

void TfrmProxyParam::done(int result) {
    if (SaveSettings()) {
        QDialog::done(result);
    }
}

}  // namespace velotrap::app
