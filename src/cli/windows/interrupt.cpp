#include "cli/interrupt.h"

#include <windows.h>

#include "core/io/temporary_registry.h"

namespace velotrap::cli {
namespace {

// Runs in a thread of its own while the program goes on; the files it removes are deleted
// when the ending process closes them. FALSE hands the event on to the default handler, which
// ends the process.
BOOL WINAPI RemoveAndEnd(DWORD) {
    RemoveNotedTemporaries();
    return FALSE;
}

}  // namespace

void RemoveTemporariesWhenInterrupted() {
    ::SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

}  // namespace velotrap::cli
