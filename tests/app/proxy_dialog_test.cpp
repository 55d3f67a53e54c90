/*
 * Opens the proxy settings dialog on a throwaway folder, drives it with simulated clicks and keys,
 * and compares what it shows and what lands in config.ini. init() gives each test function a new
 * folder, and Open() builds a dialog on it, so settings pass from one dialog to the next only
 * through the files there. Closing is what saves: a test fills in controls, closes, then reads the
 * file as bytes or through ReadSettings. Where closing raises a modal error box,
 * AnswerNextMessageBox has to be armed first, because the closing call doesn't return until the
 * box is answered.
 */
#include "app/proxy_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/config/config_file.h"

namespace velotrap::app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the "\r\n" line ends as they are on disk, so the callers can compare exact
// bytes. A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What an error box showed, and which button answered it.
struct ErrorBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box by pressing the button whose text is `button`.
void AnswerNextMessageBox(ErrorBoxSeen& seen, const QString& button) {
    // The timer fires inside the box's own event loop, while the caller is still blocked in
    // close() or a click. Until a message box is the active modal widget, the function queues
    // itself again. `seen` is held by reference and must outlive the callback; `button` is copied.
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            AnswerNextMessageBox(seen, button);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            // The text must match exactly, or the box stays open and the test hangs. The loop goes
            // on after the click, so the buttons behind the pressed one are recorded too.
            if (b->text() == button) {
                b->click();
            }
        }
    });
}

// The control that Tab moves to from `widget`.
QWidget* NextTabStop(QWidget* widget) {
    // The focus chain is a ring that also holds widgets Tab skips, such as labels, so it is
    // followed until a widget accepts Tab focus. Coming back to `widget` ends the walk, and
    // `widget` itself is returned.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

}  // namespace

class ProxyDialogTest : public QObject {
    Q_OBJECT

private:
    fs::path Folder() const { return fs::path(temp_->path().toStdString()); }
    fs::path ConfigFile() const { return Folder() / "config.ini"; }
    fs::path KeyFile() const { return Folder() / "key" / "password.key"; }

    // Shown without exec(), so the call returns at once and the test can go on driving the dialog.
    // The caller owns it.
    std::unique_ptr<ProxyDialog> Open() {
        auto dialog = std::make_unique<ProxyDialog>(Folder(), KeyFile());
        dialog->show();
        return dialog;
    }

    // Finds a child by object name and type at any depth. QVERIFY can't be used here since it
    // returns without a value, so an unknown name ends the whole run through qFatal instead of
    // handing back null.
    template <typename T>
    static T* Control(QWidget* dialog, const char* name) {
        T* control = dialog->findChild<T*>(name);
        if (control == nullptr) {
            qFatal("no control %s", name);
        }
        return control;
    }

    std::unique_ptr<QTemporaryDir> temp_;

private slots:
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
    }

    void windowAndControlsAsLaidOut() {
        const auto dialog = Open();
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Настройки подключения"));
        QCOMPARE(dialog->size(), QSize(243, 224));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));

        // Listed in Tab order, starting with the OK button: the loop below checks each geometry
        // and that Tab leads from one entry to the next. A control added to the dialog's Tab order
        // must go in here at its place.
        const struct {
            const char* name;
            QRect geometry;
        } controls[] = {
            {"BitBtn1", {160, 194, 75, 25}},         {"leProxyHost", {10, 45, 225, 21}},
            {"leProxyPort", {10, 85, 225, 21}},      {"leProxyUser", {10, 125, 225, 21}},
            {"leProxyPassword", {10, 165, 225, 21}}, {"cbUseProxy", {10, 5, 97, 17}},
            {"cbCheckUpdate", {130, 5, 97, 17}},
        };
        QWidget* previous = nullptr;
        for (const auto& expected : controls) {
            QWidget* control = Control<QWidget>(dialog.get(), expected.name);
            QCOMPARE(control->geometry(), expected.geometry);
            if (previous != nullptr) {
                QCOMPARE(NextTabStop(previous), control);
            }
            previous = control;
        }
        auto* ok = Control<QPushButton>(dialog.get(), "BitBtn1");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyPassword")->echoMode(),
                 QLineEdit::Password);
        QCOMPARE(Control<QCheckBox>(dialog.get(), "cbUseProxy")->text(), QString("Use Proxy"));
        QCOMPARE(Control<QCheckBox>(dialog.get(), "cbCheckUpdate")->text(),
                 QString("Check Update"));
        QStringList labels;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
        }
        labels.sort();
        QCOMPARE(labels, QStringList({"Proxy Host", "Proxy Password", "Proxy Port", "Proxy User"}));
    }

    void defaultsWithoutFileAndClosingCreatesIt() {
        const auto dialog = Open();
        QVERIFY(!Control<QCheckBox>(dialog.get(), "cbUseProxy")->isChecked());
        QVERIFY(Control<QCheckBox>(dialog.get(), "cbCheckUpdate")->isChecked());
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyHost")->text(), QString());
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyPort")->text(), QString("8080"));
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyUser")->text(), QString());
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyPassword")->text(), QString());
        QVERIFY(!fs::exists(ConfigFile()));

        QTest::mouseClick(Control<QPushButton>(dialog.get(), "BitBtn1"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(ReadFile(ConfigFile()),
                 std::string("[common]\r\ncheckupdate=1\r\nuseproxy=0\r\n"
                             "[internet]\r\nproxy=\r\nport=8080\r\nusername=\r\npass=\r\n"));
    }

    // Each way of closing writes the same file as the OK button does.
    void everyCloseSavesAsOkDoes() {
        const std::vector<std::pair<const char*, std::function<void(ProxyDialog&)>>> closes = {
            {"OK button",
             [](ProxyDialog& d) {
                 QTest::mouseClick(Control<QPushButton>(&d, "BitBtn1"), Qt::LeftButton);
             }},
            {"Enter", [](ProxyDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
            {"title bar close button", [](ProxyDialog& d) { d.close(); }},
            {"Escape", [](ProxyDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        };
        // Filled in the first round, so the OK button has to stay the first entry of `closes`; the
        // later rounds are compared with its file.
        std::string okFile;
        for (const auto& [how, close] : closes) {
            // Each round starts from the defaults. With the file of the round before still there,
            // the host and password fields would open filled and keyClicks would type into that
            // text.
            fs::remove(ConfigFile());
            const auto dialog = Open();
            Control<QCheckBox>(dialog.get(), "cbUseProxy")->setChecked(true);
            Control<QCheckBox>(dialog.get(), "cbCheckUpdate")->setChecked(false);
            QTest::keyClicks(Control<QLineEdit>(dialog.get(), "leProxyHost"), "proxy.example");
            Control<QLineEdit>(dialog.get(), "leProxyPort")->setText("3128");
            Control<QLineEdit>(dialog.get(), "leProxyUser")->setText(QString::fromUtf8("Иван"));
            QTest::keyClicks(Control<QLineEdit>(dialog.get(), "leProxyPassword"), "s3cret");
            close(*dialog);
            QVERIFY2(!dialog->isVisible(), how);

            const Settings config = ReadSettings(Folder(), KeyFile());
            QVERIFY2(config.useProxy && !config.checkAtStartup, how);
            QCOMPARE(config.proxy.host, std::string("proxy.example"));
            QCOMPARE(config.proxy.port, 3128);
            // The four Cyrillic letters come back as four bytes, one per letter: userName is held
            // in a single-byte code page, not in UTF-8.
            QCOMPARE(config.proxy.userName, std::string("\xc8\xe2\xe0\xed"));
            QCOMPARE(config.proxy.password, std::string("s3cret"));

            std::string file = ReadFile(ConfigFile());
            QVERIFY2(file.find("s3cret") == std::string::npos, how);
            // The protected password differs at every save; everything before it must not.
            file.erase(file.find("pass="));
            if (okFile.empty()) {
                okFile = file;
            }
            QVERIFY2(file == okFile, how);
        }
    }

    void storedSettingsAreShown() {
        const auto first = Open();
        Control<QCheckBox>(first.get(), "cbUseProxy")->setChecked(true);
        Control<QLineEdit>(first.get(), "leProxyHost")->setText("10.0.0.1");
        // A leading $ marks a hexadecimal number: $C38 is 12 * 256 + 3 * 16 + 8 = 3128, which the
        // second dialog shows in decimal.
        Control<QLineEdit>(first.get(), "leProxyPort")->setText("$C38");
        Control<QLineEdit>(first.get(), "leProxyPassword")->setText("пароль");
        first->close();

        const auto second = Open();
        QVERIFY(Control<QCheckBox>(second.get(), "cbUseProxy")->isChecked());
        QCOMPARE(Control<QLineEdit>(second.get(), "leProxyHost")->text(), QString("10.0.0.1"));
        QCOMPARE(Control<QLineEdit>(second.get(), "leProxyPort")->text(), QString("3128"));
        QCOMPARE(Control<QLineEdit>(second.get(), "leProxyPassword")->text(),
                 QString::fromUtf8("пароль"));
    }

    void badPortRefusesTheCloseAndKeepsWhatWasTyped() {
        WriteFile(ConfigFile(), "[internet]\r\nport=1080\r\nusername=old\r\n");
        const auto dialog = Open();
        Control<QCheckBox>(dialog.get(), "cbUseProxy")->setChecked(true);
        QTest::keyClicks(Control<QLineEdit>(dialog.get(), "leProxyHost"), "proxy.example");
        Control<QLineEdit>(dialog.get(), "leProxyPort")->setText("3128 ");
        QTest::keyClicks(Control<QLineEdit>(dialog.get(), "leProxyUser"), "new");

        ErrorBoxSeen seen;
        AnswerNextMessageBox(seen, "OK");
        dialog->close();
        QVERIFY(dialog->isVisible());
        QCOMPARE(seen.title, QString("VelotrapCSV"));
        QCOMPARE(seen.text, QString("'3128 ' is not a valid integer value."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList({"OK"}));
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyPort")->text(), QString("3128 "));
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyHost")->text(), QString("proxy.example"));
        QCOMPARE(Control<QLineEdit>(dialog.get(), "leProxyUser")->text(), QString("new"));
        QVERIFY(Control<QCheckBox>(dialog.get(), "cbUseProxy")->isChecked());
        // The refused save is not rolled back. checkupdate, useproxy and proxy are already written
        // when the port fails to convert, while port and username keep their old values although
        // "new" was typed. Keys and sections the file lacked are added behind those it had.
        QCOMPARE(ReadFile(ConfigFile()),
                 std::string("[internet]\r\nport=1080\r\nusername=old\r\nproxy=proxy.example\r\n"
                             "[common]\r\ncheckupdate=1\r\nuseproxy=1\r\n"));

        Control<QLineEdit>(dialog.get(), "leProxyPort")->setText("3128");
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(ReadSettings(Folder(), KeyFile()).proxy.port, 3128);
    }

    void unwritableFileOffersAWayOut() {
        // A folder named config.ini stands where the file should be, so writing to it fails, while
        // the dialog still opens.
        fs::create_directory(ConfigFile());
        const auto dialog = Open();
        ErrorBoxSeen seen;
        AnswerNextMessageBox(seen, "OK");
        dialog->close();
        QVERIFY(dialog->isVisible());
        QCOMPARE(seen.text,
                 QString::fromStdString("Unable to write to " + ConfigFile().string() + "."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList({"OK", "Close without saving"}));

        // A second record, because AnswerNextMessageBox appends to `buttons` rather than clearing
        // it.
        ErrorBoxSeen again;
        AnswerNextMessageBox(again, "Close without saving");
        QTest::mouseClick(Control<QPushButton>(dialog.get(), "BitBtn1"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(fs::is_directory(ConfigFile()));
    }
};

}  // namespace velotrap::app

// The class with Q_OBJECT is defined in a .cpp file, so moc's output for it is included below;
// without it the program wouldn't link.
QTEST_MAIN(velotrap::app::ProxyDialogTest)
#include "proxy_dialog_test.moc"
