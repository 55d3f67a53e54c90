// Loads a database through the window's own "Load SpeedCam.txt" action, the file dialog
// answered by the harness, and reports how long the load took, how often the window let
// events run, how the progress bar moved and how quickly clicks were answered meanwhile.
//
//   QT_QPA_PLATFORM=offscreen bench_window_load DATABASE

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/main_window.h"
#include "app/window_names.h"
#include "core/io/program_folder.h"

namespace {

using velotrap::app::kLoadButton;
using velotrap::app::kProgressBar;
using velotrap::app::kRejectedList;
using velotrap::app::kTranslitButton;
using velotrap::app::MainWindow;

// Counts the clicks that reach a widget and how long each waited after it was posted.
class ClickProbe : public QObject {
public:
    explicit ClickProbe(QWidget* target) : target_(target) { target->installEventFilter(this); }

    void Post() {
        if (waiting_) {
            return;
        }
        waiting_ = true;
        ++posted_;
        sent_.start();
        const QPointF centre = QRectF(target_->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                target_,
                new QMouseEvent(type, centre, target_->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    }

    int Posted() const { return posted_; }
    int Answered() const { return answered_; }
    double LongestWaitMs() const { return longestWaitNs_ / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ && event->type() == QEvent::MouseButtonRelease && waiting_) {
            waiting_ = false;
            ++answered_;
            longestWaitNs_ = std::max(longestWaitNs_, sent_.nsecsElapsed());
        }
        return false;
    }

private:
    QWidget* target_;
    QElapsedTimer sent_;
    bool waiting_ = false;
    int posted_ = 0;
    int answered_ = 0;
    qint64 longestWaitNs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_window_load DATABASE\n");
        return 2;
    }
    const QString database = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // The settings of the program's folder do not matter here: no update check.
    MainWindow window(velotrap::app::MainWindowSetup{
        velotrap::PortableLayout(velotrap::ProgramFolder()),
        {},
        [](const std::filesystem::path&, const std::filesystem::path&) {
            velotrap::Settings settings;
            settings.checkAtStartup = false;
            return settings;
        }});
    // The file dialog of "Load SpeedCam.txt" answers with the database; the load's time runs
    // from the answer.
    QElapsedTimer load;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&database, &load] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(database);
            load.start();
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    answerer.start();
    window.show();
    QCoreApplication::processEvents();
    const QProgressBar& bar = *window.findChild<QProgressBar*>(QString::fromLatin1(kProgressBar));

    // Fires whenever the load lets events run.
    ClickProbe probe(window.findChild<QWidget*>(QString::fromLatin1(kTranslitButton)));
    long positions = 0;
    int lastPosition = -1;
    long ticks = 0;
    qint64 longestGapNs = 0;
    QElapsedTimer sinceTick;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!window.Loading()) {
            return;
        }
        if (ticks > 0) {
            longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        }
        sinceTick.start();
        ++ticks;
        if (const int position = bar.value(); position != lastPosition) {
            lastPosition = position;
            ++positions;
        }
        if (ticks % 10 == 0) {
            probe.Post();
        }
    });
    watcher.start();

    window.findChild<QPushButton*>(QString::fromLatin1(kLoadButton))->click();
    const double seconds = static_cast<double>(load.nsecsElapsed()) / 1e9;
    watcher.stop();

    const auto& summary = window.State().GetSummary();
    long filed = 0;
    for (std::size_t row = 0; row < velotrap::kCategoryCount; ++row) {
        filed += summary.CellValue(row, 0);
    }
    std::printf("lines            %d\n", bar.maximum());
    std::printf("filed            %ld\n", filed);
    std::printf(
        "rejected         %d\n",
        window.findChild<QListView*>(QString::fromLatin1(kRejectedList))->model()->rowCount());
    std::printf("load seconds     %.3f\n", seconds);
    std::printf("event rounds     %ld\n", ticks);
    std::printf("longest gap ms   %.3f\n", static_cast<double>(longestGapNs) / 1e6);
    std::printf("bar positions    %ld (last %d of %d)\n", positions, bar.value(), bar.maximum());
    std::printf("clicks answered  %d of %d, longest wait %.3f ms\n", probe.Answered(),
                probe.Posted(), probe.LongestWaitMs());
    return 0;
}
