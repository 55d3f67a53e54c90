// Qt's own buttons speak the desktop's language.
#include "app/toolkit_translation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace velotrap::app;

namespace {

QStringList ButtonTexts() {
    // A new box for each call, since the button texts are looked up when the buttons are made. It
    // is never shown, so nothing has to close it.
    QMessageBox box(QMessageBox::Question, "t", "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList texts;
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        // The & marks the shortcut letter and may differ by style, so "&Yes" is compared as "Yes".
        texts << box.button(button)->text().remove('&');
    }
    return texts;
}

}  // namespace

class ToolkitTranslationTest : public QObject {
    Q_OBJECT

private slots:
    // First: a translation, once installed, stays for the rest of the run.
    void anEnglishDesktopKeepsEnglish() {
        TranslateToolkit(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(ButtonTexts(), QStringList({"Yes", "No", "Cancel"}));
    }

    void aRussianDesktopGetsRussianButtons() {
        // The boxes made after this call take their texts from the translation it installs.
        TranslateToolkit(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(ButtonTexts(), QStringList({"Да", "Нет", "Отмена"}));
    }
};

QTEST_MAIN(ToolkitTranslationTest)
#include "toolkit_translation_test.moc"
