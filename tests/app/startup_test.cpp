// The window as it opens: layout, summary, start-up steps and the default button.
#include <QFile>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTest>

#include "app/app_title.h"
#include "core/error.h"
#include "support/app_fixture.h"

using namespace velotrap;
using namespace velotrap::app;
using namespace velotrap::app::testing;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void controlsSitWhereTheLayoutPutsThem_data();
    void controlsSitWhereTheLayoutPutsThem();
    void windowHasFixedSizeCaptionAndNoMaximiseButton();
    void startsWithElevenUntickedRowsAndEmptyCells();
    void summaryColumnsCarryCaptionsTagsAndWidths();
    void oddRowsAreShadedInTheLight3dColour();
    void optionsAndActionsAtStart();
    void iconAndSoundOptionsFollowTheLibrariesAtEveryReset();
    void tabOrderFollowsTheLayout();
    void startUpRunsTheConfigurationAndThenTheUpdateCheck();
    void anErrorInStartUpIsShownAndSkipsTheRest();
    void enterRunsTheDefaultButtonUnlessAButtonHasTheFocus();
};

void StartupTest::controlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Label2") << "Label2" << QRect(434, 4, 235, 13);
    QTest::newRow("lvSummary") << "lvSummary" << QRect(5, 20, 666, 251);
    QTest::newRow("lbError") << "lbError" << QRect(5, 275, 441, 151);
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(450, 275, 26, 25);
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect(450, 401, 26, 25);
    QTest::newRow("rgComment") << "rgComment" << QRect(480, 275, 191, 36);
    QTest::newRow("gSpeedCam") << "gSpeedCam" << QRect(480, 315, 191, 21);
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(480, 340, 191, 25);
    QTest::newRow("cbIcons") << "cbIcons" << QRect(480, 375, 76, 17);
    QTest::newRow("cbSound") << "cbSound" << QRect(565, 375, 76, 17);
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(480, 400, 191, 25);
}

void StartupTest::controlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WindowFixture fixture;
    fixture.Window().show();
    auto* control = fixture.Window().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->parentWidget(), fixture.Window().centralWidget());
}

void StartupTest::windowHasFixedSizeCaptionAndNoMaximiseButton() {
    WindowFixture fixture;
    TfrmMain& window = fixture.Window();
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(window.centralWidget()->geometry(), QRect(0, 0, 677, 432));
    QCOMPARE(window.minimumSize(), QSize(677, 432));
    QCOMPARE(window.maximumSize(), QSize(677, 432));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window.windowTitle(), QStringLiteral("Velotrap (ver. 1.2.0.9)"));
    QCOMPARE(window.Label1->text(), QStringLiteral("Status"));
    QCOMPARE(window.Label1->pos(), QPoint(5, 5));
    QVERIFY(window.Label1->width() >= 30);
    QCOMPARE(window.BitBtn4->toolTip(), QStringLiteral("Настройки подключения"));
    QVERIFY(window.Label2->font().bold());
    QCOMPARE(window.Label2->palette().color(QPalette::WindowText), QColor(Qt::red));
}

void StartupTest::startsWithElevenUntickedRowsAndEmptyCells() {
    WindowFixture fixture;
    SummaryView& summary = *fixture.Window().lvSummary;
    const QStringList captions = {"Радар",
                                  "Камера_на_светофоре",
                                  "Проезд_на_красный",
                                  "Скорость_на_отрезке",
                                  "Засада",
                                  "Скоростной_режим",
                                  "Лежачий_полицейский",
                                  "Неровная_дорога",
                                  "Опасный_поворот",
                                  "Опасный_перекресток",
                                  "Опасность"};
    QCOMPARE(summary.rowCount(), 11);
    for (int row = 0; row < 11; ++row) {
        const QTableWidgetItem* caption = summary.item(row, 0);
        QCOMPARE(caption->text(), captions[row]);
        QCOMPARE(caption->checkState(), Qt::Unchecked);
        QVERIFY(caption->flags().testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!caption->flags().testFlag(Qt::ItemIsEditable));
        QCOMPARE(caption->icon().availableSizes().value(0), QSize(18, 18));
        for (int column = 1; column < 12; ++column) {
            QCOMPARE(fixture.Cell(row, column), QString());
        }
    }
    QCOMPARE(summary.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void StartupTest::summaryColumnsCarryCaptionsTagsAndWidths() {
    WindowFixture fixture;
    fixture.Window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Window()));
    SummaryView& summary = *fixture.Window().lvSummary;
    const QStringList captions = {"Description", "Count", "5",  "10", "20", "40",
                                  "50",          "60",    "70", "80", "90", "110"};
    const QList<int> tags = {-1, -1, 5, 10, 20, 40, 50, 60, 70, 80, 90, 110};
    QCOMPARE(summary.columnCount(), 12);
    for (int column = 0; column < 12; ++column) {
        QCOMPARE(summary.horizontalHeaderItem(column)->text(), captions[column]);
        QCOMPARE(summary.horizontalHeaderItem(column)->data(SummaryView::kTagRole).toInt(),
                 tags[column]);
    }
    QVERIFY(!summary.horizontalHeader()->sectionsClickable());

    const int first =
        summary.fontMetrics().horizontalAdvance(QStringLiteral("Лежачий_полицейский")) + 50;
    QCOMPARE(summary.columnWidth(0), first);
    const int others = (summary.viewport()->width() - first) / 11;
    for (int column = 1; column < 12; ++column) {
        QCOMPARE(summary.columnWidth(column), others);
    }
    // The longest caption is shown whole beside its check box and icon: the text's place in its
    // cell holds the text with the margins the style keeps on both sides.
    struct Delegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    } delegate;
    const QModelIndex longest = summary.model()->index(6, 0);
    QStyleOptionViewItem option;
    option.initFrom(&summary);
    option.widget = &summary;
    option.rect = summary.visualRect(longest);
    option.decorationSize = summary.iconSize();
    delegate.initStyleOption(&option, longest);
    const QRect textPlace =
        summary.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &summary);
    const int margin =
        summary.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &summary) + 1;
    QVERIFY(textPlace.width() >= option.fontMetrics.horizontalAdvance(option.text) + 2 * margin);
}

void StartupTest::oddRowsAreShadedInTheLight3dColour() {
    WindowFixture fixture;
    fixture.Window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Window()));
    SummaryView& summary = *fixture.Window().lvSummary;
    const QImage picture = summary.viewport()->grab().toImage();
    const QColor light = summary.palette().color(QPalette::Midlight);
    QVERIFY(light != QColor(Qt::white));
    for (int row = 0; row < 11; ++row) {
        // A point inside an empty speed cell, away from the grid lines.
        const QRect cell = summary.visualRect(summary.model()->index(row, 5));
        const QColor painted = picture.pixelColor(cell.center() * picture.devicePixelRatio());
        QCOMPARE(painted.rgb(), (row % 2 == 1 ? light : QColor(Qt::white)).rgb());
    }
}

void StartupTest::optionsAndActionsAtStart() {
    WindowFixture fixture;
    TfrmMain& window = fixture.Window();
    QVERIFY(!window.actSaveCSV->isEnabled());
    QVERIFY(!window.BitBtn1->isEnabled());
    QVERIFY(window.BitBtn2->isEnabled());
    QVERIFY(window.rgCommentTranslit->isChecked());
    QCOMPARE(window.SelectedCommentMode(), CommentMode::Translit);
    QCOMPARE(window.rgComment->title(), QStringLiteral("Comment in files"));
    QCOMPARE(window.gSpeedCam->value(), 0);
    QCOMPARE(window.lbError->count(), 0);
    QCOMPARE(window.lbError->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!window.cbIcons->isChecked());
    QVERIFY(!window.cbSound->isChecked());
    QCOMPARE(window.PopupMenu1->actions().size(), 1);
    QCOMPARE(window.PopupMenu1->actions().front()->text(), QStringLiteral("Add  to SpeedCam"));
    // Without its dialog the connection settings action has nothing to run.
    QVERIFY(!window.BitBtn4->isEnabled());
}

void StartupTest::iconAndSoundOptionsFollowTheLibrariesAtEveryReset() {
    WindowFixture fixture;
    QVERIFY(!fixture.Window().cbIcons->isEnabled());
    QVERIFY(!fixture.Window().cbSound->isEnabled());

    QFile(fixture.FilePath("icons.dll")).open(QIODevice::WriteOnly);
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QVERIFY(fixture.Window().cbIcons->isEnabled());
    QVERIFY(!fixture.Window().cbSound->isEnabled());

    QFile(fixture.FilePath("sound.dll")).open(QIODevice::WriteOnly);
    QFile::remove(fixture.FilePath("icons.dll"));
    fixture.Load(fixture.FilePath("SpeedCam.txt"));
    QVERIFY(!fixture.Window().cbIcons->isEnabled());
    QVERIFY(fixture.Window().cbSound->isEnabled());
}

void StartupTest::tabOrderFollowsTheLayout() {
    WindowFixture fixture;
    TfrmMain& window = fixture.Window();
    const QList<QWidget*> order = {
        window.BitBtn2, window.lbError,          window.lvSummary,         window.BitBtn1,
        window.cbIcons, window.rgCommentRussian, window.rgCommentTranslit, window.BitBtn3,
        window.cbSound, window.BitBtn4};
    for (int i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus) {
            next = next->nextInFocusChain();
        }
        // A scroll area's own parts (its viewport, scroll bars) take no focus by tab.
        while (next != order[i] && order[i - 1]->isAncestorOf(next)) {
            next = next->nextInFocusChain();
        }
        QCOMPARE(next, order[i]);
    }
}

void StartupTest::startUpRunsTheConfigurationAndThenTheUpdateCheck() {
    QStringList steps;
    ShellHandlers handlers;
    handlers.readConfig = [&steps](TfrmMain& window) {
        steps << QStringLiteral("config, caption %1").arg(window.windowTitle());
        window.CheckUpdate = true;
    };
    handlers.checkUpdate = [&steps](TfrmMain&) { steps << QStringLiteral("update"); };
    WindowFixture fixture(handlers);
    QCOMPARE(steps, QStringList({"config, caption Velotrap (ver. 1.2.0.9)", "update"}));

    steps.clear();
    handlers.readConfig = [&steps](TfrmMain& window) {
        steps << QStringLiteral("config");
        window.CheckUpdate = false;
    };
    WindowFixture withoutCheck(handlers);
    QCOMPARE(steps, QStringList({"config"}));
}

void StartupTest::anErrorInStartUpIsShownAndSkipsTheRest() {
    bool updateChecked = false;
    ShellHandlers handlers;
    handlers.readConfig = [](TfrmMain& window) {
        window.CheckUpdate = true;
        throw Error("'1x' is not a valid integer value");
    };
    handlers.checkUpdate = [&updateChecked](TfrmMain&) { updateChecked = true; };
    BoxCatcher boxes;
    WindowFixture fixture(handlers);
    QVERIFY(!updateChecked);
    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.title, QStringLiteral("VelotrapCSV"));
    QCOMPARE(box.text, QStringLiteral("'1x' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The steps before the error stand and the window works.
    QCOMPARE(fixture.Window().windowTitle(), QStringLiteral("Velotrap (ver. 1.2.0.9)"));
    QVERIFY(!fixture.Window().actSaveCSV->isEnabled());
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("2"));
}

void StartupTest::enterRunsTheDefaultButtonUnlessAButtonHasTheFocus() {
    WindowFixture fixture;
    TfrmMain& window = fixture.Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fixture.Load(fixture.Database("SpeedCam.txt", SampleDatabase()));
    QCOMPARE(window.lbError->count(), 2);

    // Nothing selected: Enter does nothing.
    QTest::keyClick(window.lbError, Qt::Key_Return);
    QCOMPARE(window.lbError->count(), 2);

    // A selected line in the list: Enter re-admits it.
    window.lbError->setCurrentRow(0);
    QTest::keyClick(window.lbError, Qt::Key_Return);
    QCOMPARE(window.lbError->count(), 1);
    QCOMPARE(fixture.Cell(0, 1), QStringLiteral("3"));

    // Enter in the summary goes to the default button as well.
    window.lbError->setCurrentRow(0);
    QTest::keyClick(window.lvSummary, Qt::Key_Enter);
    QCOMPARE(window.lbError->count(), 0);

    // The focused load button runs its own action.
    const int dialogs = fixture.DialogsShown();
    QTest::keyClick(window.BitBtn2, Qt::Key_Return);
    QCOMPARE(fixture.DialogsShown(), dialogs + 1);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
