#include <QApplication>
#include <exception>

#include "app/app_title.h"
#include "app/connection_shell.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/update_action.h"
#include "core/config/password_key.h"
#include "core/io/program_folder.h"

int main(int argc, char** argv) {
    using namespace velotrap::app;
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    try {
        ConnectionShell connection(velotrap::DefaultPasswordKeyFile());
        ShellHandlers handlers;
        connection.Install(handlers);
        handlers.checkUpdate = CheckUpdateExecute;
        TfrmMain frmMain(MainWindowSetup{velotrap::ProgramFolder(), handlers});
        frmMain.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
