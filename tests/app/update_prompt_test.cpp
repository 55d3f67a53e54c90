/*
 * Checks the two kinds of box UpdatePrompt shows: the yes/no question under the caption passed
 * first, and the plain message under the title passed second. Both calls return only once their
 * box is closed, so a test first queues a timer that fires inside the box's event loop. There the
 * box is recorded in a BoxSeen and clicked, the call returns, and the test compares the record.
 */
#include "app/update_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/text/cp1251.h"
#include "core/update/update_check.h"

namespace velotrap::app {
namespace {

// What a message box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Stays NoButton when the box has no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Runs `act` on the next message box once it is up.
void WhenBoxIsUp(std::function<void(QMessageBox*)> act) {
    // Queued before the box exists and run by the box's own event loop. The lambda is mutable so
    // that `act` can be moved on to the next try.
    QTimer::singleShot(0, [act = std::move(act)]() mutable {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            act(box);
        } else {
            // Another modal widget, or none, is up: try again on the next round of events, for as
            // long as it takes.
            WhenBoxIsUp(std::move(act));
        }
    });
}

// Answers the next message box with `answer`, recording what it showed.
void AnswerNextBox(BoxSeen& seen, QMessageBox::StandardButton answer) {
    // `seen` is held by reference, so it must live until the box is answered.
    WhenBoxIsUp([&seen, answer](QMessageBox* box) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->defaultButton() != nullptr
                                 ? box->standardButton(box->defaultButton())
                                 : QMessageBox::NoButton;
        // Clicked last, because it closes the box whose fields are read above.
        box->button(answer)->click();
    });
}

}  // namespace

class UpdatePromptTest : public QObject {
    Q_OBJECT

private slots:
    void questionShowsTheFoundVersionUnderTheWindowCaption() {
        // Both answers are tried, so a prompt that returned a fixed value would fail one of them.
        for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
            UpdatePrompt prompt(nullptr, "Velotrap (ver. 1.2.0.9)", "VelotrapCSV");
            BoxSeen seen;
            AnswerNextBox(seen, answer);
            const bool yes = prompt.AskDownload(DownloadQuestion(MakeVersion(1, 0, 0, 6)));
            QCOMPARE(yes, answer == QMessageBox::Yes);
            QCOMPARE(seen.title, QString("Velotrap (ver. 1.2.0.9)"));
            QCOMPARE(seen.text, QString::fromUtf8("Найдена новая версия: 1.0.0.6\nСкачать?"));
            QCOMPARE(seen.icon, QMessageBox::Question);
            QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        }
    }

    void enterAnswersYes() {
        UpdatePrompt prompt(nullptr, "Velotrap (ver. 1.2.0.9)", "VelotrapCSV");
        // The key goes to the box, not to a button, so it is the default button that has to take
        // it.
        WhenBoxIsUp([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY(prompt.AskDownload("question"));
    }

    void messagesArePlainBoxesUnderTheApplicationTitle() {
        const std::vector<std::pair<std::string, QString>> messages = {
            {std::string(kArchiveSavedMessage),
             QString::fromUtf8("Файл сохранен под именем Velotrap_NEW.zip")},
            {std::string(kNoConnectionMessage),
             QString::fromUtf8(
                 "Нет соединения с сервером обновлений. Проверьте настройки программы.")},
        };
        for (const auto& [message, shown] : messages) {
            UpdatePrompt prompt(nullptr, "Velotrap (ver. 1.2.0.9)", "VelotrapCSV");
            BoxSeen seen;
            AnswerNextBox(seen, QMessageBox::Ok);
            prompt.ShowMessage(message);
            QCOMPARE(seen.title, QString("VelotrapCSV"));
            QCOMPARE(seen.text, shown);
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
            // Wrapped in the flags type because QCOMPARE wants both sides to have the same type.
            QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
    }
};

}  // namespace velotrap::app

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velotrap::app::UpdatePromptTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "update_prompt_test.moc"
