#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velotrap {
struct ConnectionForm;
}

namespace velotrap::app {

// The connection settings dialog. It shows the settings of config.ini in the configuration folder
// when it is made and writes them back whenever it closes, however it is closed (OK, Enter,
// Escape, the title bar's close button). A save that fails keeps the dialog open and shows why;
// when the file cannot be written, the error box also offers to close without saving. Its
// controls keep their classic names as object names: BitBtn1 okButton_,
// leProxyHost hostEdit_, leProxyPort portEdit_, leProxyUser userEdit_, leProxyPassword
// passwordEdit_, cbUseProxy useProxyBox_, cbCheckUpdate checkUpdateBox_.
class ProxyDialog : public QDialog {
    Q_OBJECT

public:
    // `configFolder` holds config.ini; `keyFile` is the user's key for the password.
    ProxyDialog(std::filesystem::path configFolder, std::filesystem::path keyFile,
                QWidget* parent = nullptr);

    void done(int result) override;

private:
    void LoadSettings();
    // False when the dialog must stay open.
    bool SaveSettings();
    ConnectionForm FormFromControls() const;

    std::filesystem::path configFolder_;
    std::filesystem::path keyFile_;

    QPushButton* okButton_ = nullptr;
    QLineEdit* hostEdit_ = nullptr;
    QLineEdit* portEdit_ = nullptr;
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QCheckBox* useProxyBox_ = nullptr;
    QCheckBox* checkUpdateBox_ = nullptr;
};

}  // namespace velotrap::app
