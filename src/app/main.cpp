/*
 * Sets up the Qt application, creates the config and data folders, then shows the main window and
 * runs the event loop; a standard exception on the way gives an error box and exit code 1.
 */
#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/app_title.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/toolkit_state.h"
#include "app/toolkit_translation.h"
#include "core/config/protected_password.h"
#include "core/io/program_layout.h"

int main(int argc, char** argv) {
    using namespace velotrap::app;
    // Stands outside the try block because the error box in the handler still needs a living
    // QApplication, as every widget does.
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // An installed program: the desktop entry and the icon theme's icon name it.
    QApplication::setDesktopFileName("velotrap");
    QApplication::setWindowIcon(QIcon::fromTheme("velotrap"));
    TranslateToolkit(QLocale::system());
    try {
        const velotrap::ProgramLayout layout = velotrap::CurrentLayout();
        velotrap::CreateConfigFolder(layout);
        velotrap::CreateDataFolder(layout);
        KeepToolkitStateIn(layout.configFolder);
        MainWindow window(MainWindowSetup{layout, velotrap::DefaultPasswordKeyFile()});
        window.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
