// Qt's own state stays out of the user's home.
#include "app/toolkit_state.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "app/database_dialog.h"

using namespace velotrap::app;

class ToolkitStateTest : public QObject {
    Q_OBJECT

private slots:
    void theFileDialogsStateGoesIntoTheProgramsConfigurationFolder() {
        QTemporaryDir home;
        QTemporaryDir config;
        // Where Qt would keep it otherwise.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        // Called before the dialog exists, so the dialog already finds the new place when it reads
        // or saves its state.
        KeepToolkitStateIn(QFile::encodeName(config.path()).toStdString());
        QFile(config.filePath("SpeedCam.txt")).open(QIODevice::WriteOnly);
        {
            // The block ends the dialog's life before the checks, because QFileDialog saves its
            // state when it is destroyed.
            QFileDialog dialog;
            ConfigureDatabaseDialog(dialog);
            dialog.setDirectory(config.path());
            dialog.selectFile(config.filePath("SpeedCam.txt"));
            dialog.show();
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version runs.
            static_cast<QDialog&>(dialog).accept();
        }
        QVERIFY(QFile::exists(config.filePath("QtProject.conf")));
        // Hidden entries are listed too.
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
};

QTEST_MAIN(ToolkitStateTest)
#include "toolkit_state_test.moc"
