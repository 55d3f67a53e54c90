// lbError: re-admission from the selection, the pop-up menu and its rule for the current line.
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include "app/window_names.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

namespace {

// Five rejected lines: seven fields, six fields, seven fields with blanks around them, a type
// code that is no number, and one more with seven fields.
std::vector<std::string> RejectedDatabase() {
    return {
        "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION",
        "1,37.1,55.1,1,60,0,0 //Москва",
        "2,37.2,55.2,1,110,0,0",
        "3,37.3,55.3,1,60,0",
        "\t4,37.4,55.4,102,20,0,0\t",
        "5,37.5,55.5,x,60,0,0",
        "6,37.6,55.6,106,60,0,0",
    };
}

void ContextMenuAt(QListView& list, int row) {
    const QPoint point = RowRect(list, row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, list.viewport()->mapToGlobal(point));
    QApplication::sendEvent(list.viewport(), &event);
}

}  // namespace

class RejectedLinesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void severalSelectedLinesAreReadmittedInListOrder();
    void theButtonAndTheMenuReadmitTheSelection();
    void thePopUpMovesOnlyTheCurrentLine();
    void aKeyboardPopUpChangesNothing();
    void aRightClickMovesOnlyTheCurrentLine();
    void shiftF10OpensThePopUpAsTheMenuKeyDoes();
    void oneSelectedLineWithAnotherCurrentLineTakesTheSelectedLine();
    void aConversionErrorKeepsTheLineAndIsShown();

private:
    std::unique_ptr<WindowFixture> fixture_;
    QListView* list_ = nullptr;
    QMenu* menu_ = nullptr;
};

void RejectedLinesTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
    MainWindow& window = fixture_->Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list_ = &fixture_->Find<QListView>(kRejectedList);
    menu_ = &fixture_->Find<QMenu>(kRejectedMenu);
    fixture_->Load(fixture_->Database("SpeedCam.txt", RejectedDatabase()));
    QCOMPARE(Rows(*list_), 5);
}

void RejectedLinesTest::cleanup() {
    fixture_.reset();
}

void RejectedLinesTest::severalSelectedLinesAreReadmittedInListOrder() {
    fixture_->Find<QRadioButton>(kRussianButton).setChecked(true);
    // Ctrl-clicks, the last one first, so the selection is not made in list order.
    QListView& list = *list_;
    for (int row : {4, 0, 1, 2}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          RowRect(list, row).center());
    }
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>({0, 1, 2, 4}));
    fixture_->Find<QPushButton>(kReadmitButton).click();

    QCOMPARE(fixture_->RejectedShown(), std::vector<QString>({"5,37.5,55.5,x,60,0,0"}));
    // Row 0: the loaded camera and the re-admitted one at 110; the six-field line is gone.
    QCOMPARE(fixture_->Cell(0, 1), QStringLiteral("2"));
    QCOMPARE(fixture_->Cell(0, 11), QStringLiteral("1"));
    QCOMPARE(fixture_->Cell(6, 1), QStringLiteral("1"));
    QCOMPARE(fixture_->Cell(6, 4), QStringLiteral("1"));
    QCOMPARE(fixture_->Cell(10, 1), QStringLiteral("1"));
    QCOMPARE(fixture_->Window().State().CategoryLines(0)[1],
             "37.2,55.2," + Cp1251("Нет комментария@110,\"[Нет комментария]\""));
    QCOMPARE(fixture_->Window().State().CategoryLines(6)[0],
             "37.4,55.4," + Cp1251("Нет комментария@20,\"[Нет комментария]\""));
}

void RejectedLinesTest::theButtonAndTheMenuReadmitTheSelection() {
    SetCurrentRow(*list_, 0);
    fixture_->Find<QPushButton>(kReadmitButton).click();
    QCOMPARE(Rows(*list_), 4);
    QCOMPARE(fixture_->Cell(0, 11), QStringLiteral("1"));

    SetCurrentRow(*list_, 3);
    ContextMenuAt(*list_, 3);
    QTRY_VERIFY(menu_->isVisible());
    menu_->actions().front()->trigger();
    menu_->hide();
    QCOMPARE(Rows(*list_), 3);
    QCOMPARE(fixture_->Cell(10, 1), QStringLiteral("1"));
}

void RejectedLinesTest::thePopUpMovesOnlyTheCurrentLine() {
    QListView& list = *list_;
    list.clearSelection();
    SetCurrentRow(list, 0, QItemSelectionModel::NoUpdate);
    ContextMenuAt(list, 3);
    QCOMPARE(CurrentRow(list), 3);
    QVERIFY(SelectedRows(list).empty());
    QTRY_VERIFY(menu_->isVisible());

    // Choosing the item with nothing selected does nothing.
    menu_->actions().front()->trigger();
    menu_->hide();
    QCOMPARE(Rows(list), 5);
    QCOMPARE(fixture_->Cell(6, 1), QStringLiteral("0"));

    // Below the last line the current line stays.
    const QPoint below(5, list.viewport()->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, list.viewport()->mapToGlobal(below));
    QApplication::sendEvent(list.viewport(), &event);
    QCOMPARE(CurrentRow(list), 3);
    menu_->hide();
}

void RejectedLinesTest::aKeyboardPopUpChangesNothing() {
    QListView& list = *list_;
    SetCurrentRow(list, 1);
    const QPoint onLineThree = RowRect(list, 3).center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, onLineThree,
                            list.viewport()->mapToGlobal(onLineThree));
    QApplication::sendEvent(&list, &event);
    QCOMPARE(CurrentRow(list), 1);
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>({1}));
    QTRY_VERIFY(menu_->isVisible());
    menu_->hide();
}

void RejectedLinesTest::aRightClickMovesOnlyTheCurrentLine() {
    QListView& list = *list_;
    auto& readmit = fixture_->Find<QAction>(kReadmitAction);
    // A right click, sent to the window as the platform delivers it, so that it brings its
    // request for the pop-up; the pop-up is closed again before the next click.
    const auto rightClick = [this, &list](int row, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* window = list.window();
        const QPoint point = list.viewport()->mapTo(window, RowRect(list, row).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, modifiers, point);
        QTRY_VERIFY(menu_->isVisible());
        menu_->hide();
    };

    // Nothing selected: the clicked line becomes current and re-admission does nothing.
    list.clearSelection();
    SetCurrentRow(list, 0, QItemSelectionModel::NoUpdate);
    rightClick(3);
    QCOMPARE(CurrentRow(list), 3);
    QVERIFY(SelectedRows(list).empty());
    readmit.trigger();
    QCOMPARE(Rows(list), 5);
    QCOMPARE(fixture_->Cell(6, 1), QStringLiteral("0"));

    // A selection stays as it was, also with Shift or Ctrl held.
    SetCurrentRow(list, 1);
    SelectRow(list, 4);
    rightClick(2);
    rightClick(0, Qt::ShiftModifier);
    rightClick(4, Qt::ControlModifier);
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>({1, 4}));
    QCOMPARE(CurrentRow(list), 4);
}

void RejectedLinesTest::shiftF10OpensThePopUpAsTheMenuKeyDoes() {
    QListView& list = *list_;
    list.setFocus();
    SetCurrentRow(list, 2);
    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu_->isVisible());
    // A request from the keyboard changes neither the current line nor the selection.
    QCOMPARE(CurrentRow(list), 2);
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>({2}));
    menu_->hide();

    // F10 alone opens nothing.
    QTest::keyClick(&list, Qt::Key_F10);
    QVERIFY(!menu_->isVisible());
}

void RejectedLinesTest::oneSelectedLineWithAnotherCurrentLineTakesTheSelectedLine() {
    QListView& list = *list_;
    SetCurrentRow(list, 4);  // selects the danger line "6,...,106,60,0,0"
    ContextMenuAt(list, 2);  // makes the speed hump between tabs the current line
    QCOMPARE(CurrentRow(list), 2);
    QCOMPARE(SelectedRows(list), std::vector<std::size_t>({4}));
    menu_->actions().front()->trigger();
    menu_->hide();

    QCOMPARE(fixture_->Cell(10, 1), QStringLiteral("1"));
    QCOMPARE(fixture_->Cell(6, 1), QStringLiteral("0"));
    QCOMPARE(Rows(list), 4);
    QCOMPARE(RowText(list, 2), QStringLiteral("\t4,37.4,55.4,102,20,0,0\t"));
}

void RejectedLinesTest::aConversionErrorKeepsTheLineAndIsShown() {
    QListView& list = *list_;
    SetCurrentRow(list, 0);
    SelectRow(list, 3);
    SelectRow(list, 4);
    BoxCatcher boxes;
    fixture_->Find<QPushButton>(kReadmitButton).click();
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(boxes.Boxes().front().icon, QMessageBox::Critical);
    // No line leaves the list; the line converted before the failing one is counted.
    QCOMPARE(Rows(list), 5);
    QCOMPARE(fixture_->Cell(0, 1), QStringLiteral("2"));
    QCOMPARE(fixture_->Cell(10, 1), QStringLiteral("0"));
}

QTEST_MAIN(RejectedLinesTest)
#include "rejected_lines_test.moc"
