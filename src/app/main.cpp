#include <QApplication>
#include <exception>

#include "app/app_title.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "core/config/password_key.h"
#include "core/io/program_folder.h"

int main(int argc, char** argv) {
    using namespace velotrap::app;
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    try {
        MainWindow window(
            MainWindowSetup{velotrap::ProgramFolder(), velotrap::DefaultPasswordKeyFile()});
        window.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
