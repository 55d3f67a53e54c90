/*
 * Lays out the form in the constructor, fills it once from the stored settings, and turns the
 * controls back into a ConnectionForm when the user closes it. The settings side holds its texts
 * in code page 1251 and the controls hold QString, so both directions convert. OK and the other
 * ways of closing meet in done(), which saves first and passes the result on to QDialog only if
 * SaveSettings() agrees. How the save fails decides whether the user simply stays or is asked
 * about leaving.
 */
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
#include "app/window_names.h"
#include "core/config/connection_form.h"
#include "core/config/protected_password.h"
#include "core/desktop/window_text.h"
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
                    FromUtf8(ErrorBoxDisplayText(error.what())), QMessageBox::Ok, parent);
    QPushButton* leave = box.addButton("Close without saving", QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape then counts as OK, so dismissing the box returns false and keeps the dialog open with
    // everything typed still in it.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == leave;
}

// An edit with its caption above it, as one labelled control.
QLineEdit* AddLabelledEdit(QWidget* parent, const char* caption, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(10, top, 225, 21);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    // `top` belongs to the edit: with 45 the caption covers 29 to 42, which leaves 3 pixels
    // between the two.
    label->setGeometry(10, top - 16, 225, 13);
    label->setBuddy(edit);
    return edit;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so that just the title and the close
// button named here remain.
ProxyDialog::ProxyDialog(std::filesystem::path configFolder, std::filesystem::path keyFile,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      configFolder_(std::move(configFolder)),
      keyFile_(std::move(keyFile)) {
    // The main window's font, as the dialog's own controls are laid out for it.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(FromUtf8(kConnectionSettingsTitle));
    // The controls sit at fixed pixel positions inside this size. The lowest, OK, ends at 194 + 25
    // = 219 of 224, so another row needs a taller dialog.
    setFixedSize(243, 224);

    okButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    okButton_->setObjectName(kProxyOkButton);
    okButton_->setGeometry(160, 194, 75, 25);
    okButton_->setDefault(true);
    // accept() ends in the overridden done(), so OK needs no saving code of its own.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    hostEdit_ = AddLabelledEdit(this, "Proxy Host", 45);
    hostEdit_->setObjectName(kProxyHostEdit);
    portEdit_ = AddLabelledEdit(this, "Proxy Port", 85);
    portEdit_->setObjectName(kProxyPortEdit);
    userEdit_ = AddLabelledEdit(this, "Proxy User", 125);
    userEdit_->setObjectName(kProxyUserEdit);
    passwordEdit_ = AddLabelledEdit(this, "Proxy Password", 165);
    passwordEdit_->setObjectName(kProxyPasswordEdit);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // Longer texts would not read back whole from config.ini.
    hostEdit_->setMaxLength(static_cast<int>(kMaxProfileValueLength));
    userEdit_->setMaxLength(static_cast<int>(kMaxProfileValueLength));
    passwordEdit_->setMaxLength(static_cast<int>(kMaxProtectablePasswordLength));

    useProxyBox_ = new QCheckBox("Use Proxy", this);
    useProxyBox_->setObjectName(kUseProxyBox);
    useProxyBox_->setGeometry(10, 5, 97, 17);
    checkUpdateBox_ = new QCheckBox("Check Update", this);
    checkUpdateBox_->setObjectName(kCheckUpdateBox);
    checkUpdateBox_->setGeometry(130, 5, 97, 17);

    // Each call links one pair, so a new control has to be spliced into this chain between its
    // neighbours.
    setTabOrder(okButton_, hostEdit_);
    setTabOrder(hostEdit_, portEdit_);
    setTabOrder(portEdit_, userEdit_);
    setTabOrder(userEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, useProxyBox_);
    setTabOrder(useProxyBox_, checkUpdateBox_);
    okButton_->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the size fixed above: on a free area of 1920 by 1040 at the origin, (959, 519) -
        // (121, 111) puts the corner at (838, 408).
        move(screen->availableGeometry().center() - rect().center());
    }

    // Comes last because it writes into the controls made above.
    LoadSettings();
}

void ProxyDialog::LoadSettings() {
    const ConnectionForm form = LoadConnectionForm(configFolder_, keyFile_);
    useProxyBox_->setChecked(form.useProxy);
    checkUpdateBox_->setChecked(form.checkAtStartup);
    hostEdit_->setText(FromCp1251(form.proxyHost));
    portEdit_->setText(FromCp1251(form.proxyPort));
    userEdit_->setText(FromCp1251(form.proxyUser));
    passwordEdit_->setText(FromCp1251(form.proxyPassword));
}

ConnectionForm ProxyDialog::FormFromControls() const {
    ConnectionForm form;
    form.useProxy = useProxyBox_->isChecked();
    form.checkAtStartup = checkUpdateBox_->isChecked();
    form.proxyHost = ToCp1251(hostEdit_->text());
    form.proxyPort = ToCp1251(portEdit_->text());
    form.proxyUser = ToCp1251(userEdit_->text());
    form.proxyPassword = ToCp1251(passwordEdit_->text());
    return form;
}

// True lets done() go on. A ConversionError gives false; another Error gives the user's answer,
// where true means closing although the save failed.
bool ProxyDialog::SaveSettings() {
    try {
        SaveConnectionForm(configFolder_, FormFromControls(), keyFile_);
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

// Without the call to the base class the dialog stays visible and a running exec() does not
// return. `result` is not looked at before saving, so Rejected does not mean that the changes were
// dropped.
void ProxyDialog::done(int result) {
    if (SaveSettings()) {
        QDialog::done(result);
    }
}

}  // namespace velotrap::app
