// The window from the keyboard: the tab order and the keys of the summary.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/window_names.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

namespace {

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

// Presses `key` on the control that has the focus and names the control that has it then.
QString PressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return FocusName();
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabVisitsEveryControlOnceInTheLayoutsOrder();
    void shiftTabWalksTheOrderBackwards();
    void arrowKeysMoveAndSpaceTicksTheCurrentRow();
    void arrowKeysChooseTheCommentLanguageAndTabFollowsTheChoice();
    void shiftF10OnSaveOpensItsFormatMenu();
    void theFocusReturnsToLoadAfterALoad();
    void aReadmissionFromTheKeyboardKeepsACurrentLine();

private:
    std::unique_ptr<WindowFixture> fixture_;
};

void KeyboardTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
    // Every control enabled: both libraries beside the program and a loaded file.
    for (const char* library : {"icons.dll", "sound.dll"}) {
        QFile(fixture_->FilePath(library)).open(QIODevice::WriteOnly);
    }
    fixture_->Load(fixture_->Database("SpeedCam.txt", SampleDatabase()));
    MainWindow& window = fixture_->Window();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fixture_->Find<QPushButton>(kLoadButton).setFocus();
    QCOMPARE(FocusName(), QString::fromLatin1(kLoadButton));
}

void KeyboardTest::cleanup() {
    fixture_.reset();
}

void KeyboardTest::tabVisitsEveryControlOnceInTheLayoutsOrder() {
    // The comment group is one stop, at its chosen item; the summary is one stop, and Tab
    // leaves it at once for "Save CSV files".
    const QStringList order = {kRejectedList, kSummaryView,      kSaveButton,
                               kIconsBox,     kTranslitButton,   kReadmitButton,
                               kSoundBox,     kConnectionButton, kLoadButton};
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        visited << PressOnFocus(Qt::Key_Tab);
    }
    QCOMPARE(visited, order);
}

void KeyboardTest::shiftTabWalksTheOrderBackwards() {
    fixture_->Find<QPushButton>(kSaveButton).setFocus();
    QCOMPARE(PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier), QString::fromLatin1(kSummaryView));
    QCOMPARE(PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier), QString::fromLatin1(kRejectedList));
    QCOMPARE(PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier), QString::fromLatin1(kLoadButton));
}

void KeyboardTest::arrowKeysMoveAndSpaceTicksTheCurrentRow() {
    auto& summary = fixture_->Find<QTableWidget>(kSummaryView);
    const Summary& ticks = fixture_->Window().State().GetSummary();
    summary.setFocus();
    summary.setCurrentCell(0, 0);

    QTest::keyClick(&summary, Qt::Key_Down);
    QTest::keyClick(&summary, Qt::Key_Down);
    QCOMPARE(summary.currentRow(), 2);
    QTest::keyClick(&summary, Qt::Key_Space);
    QVERIFY(ticks.Ticked(2));
    QCOMPARE(summary.item(2, 0)->checkState(), Qt::Checked);

    // The row is ticked from whichever of its cells is current, and Space ticks it off again.
    QTest::keyClick(&summary, Qt::Key_Up);
    QTest::keyClick(&summary, Qt::Key_Right);
    QTest::keyClick(&summary, Qt::Key_Right);
    QCOMPARE(summary.currentRow(), 1);
    QTest::keyClick(&summary, Qt::Key_Space);
    QVERIFY(ticks.Ticked(1));
    QTest::keyClick(&summary, Qt::Key_Space);
    QVERIFY(!ticks.Ticked(1));
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        QCOMPARE(ticks.Ticked(row), row == 2);
    }
    QCOMPARE(FocusName(), QString::fromLatin1(kSummaryView));
}

void KeyboardTest::arrowKeysChooseTheCommentLanguageAndTabFollowsTheChoice() {
    auto& russian = fixture_->Find<QRadioButton>(kRussianButton);
    fixture_->Find<QRadioButton>(kTranslitButton).setFocus();
    QCOMPARE(PressOnFocus(Qt::Key_Left), QString::fromLatin1(kRussianButton));
    QVERIFY(russian.isChecked());
    QCOMPARE(fixture_->Window().SelectedCommentMode(), CommentMode::Russian);

    fixture_->Find<QPushButton>(kReadmitButton).setFocus();
    QCOMPARE(PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier), QString::fromLatin1(kRussianButton));
    QCOMPARE(PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier), QString::fromLatin1(kIconsBox));
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"

void KeyboardTest::shiftF10OnSaveOpensItsFormatMenu() {
    auto& save = fixture_->Find<QPushButton>(kSaveButton);
    save.setFocus();
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                shown << action->text();
            }
            menu->close();
        }
    });
    QTest::keyClick(&save, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(shown, (QStringList{"Save GPX files", "Save KML files", "Save OV2 files"}));
}

void KeyboardTest::theFocusReturnsToLoadAfterALoad() {
    // Load is disabled while it loads, which moves the focus on; it comes back afterwards. The
    // file dialog leaves the window inactive here, so this asks the window which control gets
    // the focus when it is active again.
    fixture_->Load(fixture_->FilePath("SpeedCam.txt"));
    QCOMPARE(fixture_->RejectedShown().size(), 2u);
    const QWidget* focus = fixture_->Window().focusWidget();
    QVERIFY(focus != nullptr);
    QCOMPARE(focus->objectName(), QString::fromLatin1(kLoadButton));
}

void KeyboardTest::aReadmissionFromTheKeyboardKeepsACurrentLine() {
    auto& list = fixture_->Find<QListView>(kRejectedList);
    list.setFocus();
    SetCurrentRow(list, 0);
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>{0});
    // Enter in the list runs the default button, the re-admission.
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(Rows(list), 1);
    QCOMPARE(CurrentRow(list), 0);
    QCOMPARE(FocusName(), QString::fromLatin1(kRejectedList));
    // The keyboard goes on from there: Space selects the line, Enter re-admits it.
    QTest::keyClick(&list, Qt::Key_Space);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(Rows(list), 0);
}
