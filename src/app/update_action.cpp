/*
 * Joins the main window's HTTP client and program records to the shared update check, through a
 * prompt that lives only for this call.
 */
#include "app/update_action.h"

#include "app/app_title.h"
#include "app/main_window.h"
#include "app/update_prompt.h"
#include "core/update/update_check.h"

namespace velotrap::app {

void CheckUpdateExecute(TfrmMain& window) {
    UpdatePrompt prompt(&window, window.windowTitle(), kApplicationTitle);
    RunUpdateCheck(window.IdHTTP1, window.LocalInfo, window.RemoteInfo,
                   window.State().ProgramFolder(), prompt);
}

}  // namespace velotrap::app
