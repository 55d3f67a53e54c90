// velotrap.exe: the native Windows window over the window model.
// windows.h first: the other system headers build on it.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "core/config/protected_password.h"
#include "core/io/program_layout.h"
#include "win/main_window.h"
#include "win/message_boxes.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // The list view, progress bar and tooltip are created by class name, so their classes must be
    // registered before MainWindow is constructed.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                     ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
    try {
        const velotrap::ProgramLayout layout = velotrap::CurrentLayout();
        velotrap::CreateConfigFolder(layout);
        velotrap::CreateDataFolder(layout);
        velotrap::win::MainWindow window(
            velotrap::WindowModelSetup{layout, velotrap::DefaultPasswordKeyFile()});
        return window.Run(show);
    } catch (const std::exception& error) {
        // By now the window, if it was made, has been destroyed by leaving the try block, so the
        // message has no owner. The exit code 1 tells a caller of the failure.
        velotrap::win::ShowErrorMessage(nullptr, error.what());
        return 1;
    }
}
