#include "cli/interrupt.h"

#include <signal.h>

#include <cerrno>

#include "core/io/temporary_registry.h"

namespace velotrap::cli {
namespace {

// Only async-signal-safe calls: the removal is unlink() on noted names, and the signal, once
// its action is the default again, ends the process as it would have.
void RemoveAndEnd(int signal) {
    const int saved = errno;
    RemoveNotedTemporaries();
    ::raise(signal);
    errno = saved;
}

}  // namespace

void RemoveTemporariesWhenInterrupted() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal ignored by whoever started the program (nohup, a background job) stays so.
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace velotrap::cli
