/*
 * Installs the signal handlers before Main can create any temporary file; argv + 1 skips the
 * program's name.
 */
#include <string>
#include <vector>

#include "cli/entry.h"
#include "cli/interrupt.h"

int main(int argc, char** argv) {
    velotrap::cli::RemoveTemporariesWhenInterrupted();
    return velotrap::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
}
