#include "app/update_prompt.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/window_names.h"

namespace velotrap::app {
namespace {

QString BoxText(const std::string& text) {
    return QString::fromStdString(text);
}

// Room in a title bar beside its caption: the window icon and the buttons.
constexpr int kTitleBarButtonsWidth = 120;

QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The bar counts thousandths, as an archive's size may exceed what the bar's range holds.
constexpr int kProgressSteps = 1000;

QString Kilobytes(std::uint64_t bytes) {
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

QString ProgressText(std::uint64_t received, std::optional<std::uint64_t> total) {
    const QString name = QString::fromLatin1(kArchiveFileName.data(),
                                             static_cast<qsizetype>(kArchiveFileName.size()));
    if (!total) {
        return QStringLiteral("%1\n%2").arg(name, Kilobytes(received));
    }
    return QStringLiteral("%1\n%2 / %3").arg(name, Kilobytes(received), Kilobytes(*total));
}

}  // namespace

UpdatePrompt::UpdatePrompt(QWidget* parent, QString windowCaption, QString applicationTitle)
    : parent_(parent),
      windowCaption_(std::move(windowCaption)),
      applicationTitle_(std::move(applicationTitle)) {}

UpdatePrompt::~UpdatePrompt() = default;

bool UpdatePrompt::AskDownload(const std::string& question) {
    QMessageBox box(QMessageBox::Question, windowCaption_, BoxText(question),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void UpdatePrompt::ShowMessage(const std::string& message) {
    // The download is over, however it ended.
    progress_.reset();
    QMessageBox box(QMessageBox::NoIcon, applicationTitle_, BoxText(message), QMessageBox::Ok,
                    parent_);
    box.exec();
}

void UpdatePrompt::EndDownloadProgress() {
    progress_.reset();
}

bool UpdatePrompt::DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(parent_);
        progress_->setObjectName(QString::fromLatin1(kDownloadProgress));
        progress_->setWindowTitle(windowCaption_);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->setLabelText(ProgressText(received, total));
        // Wide enough for the title bar to show the caption beside its buttons, and over the
        // main window, which at start-up is placed but not yet shown.
        progress_->setMinimumWidth(progress_->fontMetrics().horizontalAdvance(windowCaption_) +
                                   kTitleBarButtonsWidth);
        progress_->adjustSize();
        const QRect area = parent_ != nullptr ? parent_->geometry() : ScreenArea();
        progress_->move(area.center() - progress_->rect().center());
        progress_->show();
    }
    if (total && *total > 0) {
        const double share =
            static_cast<double>(std::min(received, *total)) / static_cast<double>(*total);
        progress_->setRange(0, kProgressSteps);
        progress_->setValue(static_cast<int>(share * kProgressSteps));
    } else {
        progress_->setRange(0, 0);
        progress_->setValue(0);
    }
    progress_->setLabelText(ProgressText(received, total));
    // The window lives for one round, or until Cancel (the button, Escape or the title bar's
    // close) ends it early.
    if (!progress_->wasCanceled()) {
        QEventLoop round;
        QTimer roundEnd;
        roundEnd.setSingleShot(true);
        QObject::connect(&roundEnd, &QTimer::timeout, &round, &QEventLoop::quit);
        QObject::connect(progress_.get(), &QProgressDialog::canceled, &round, &QEventLoop::quit);
        roundEnd.start(kDownloadRound);
        round.exec();
    }
    return !progress_->wasCanceled();
}

}  // namespace velotrap::app
