#pragma once

// The Windows build's stand-in for support/child_process.h: programs are started, not forked,
// so there is nothing to run in a child before the program starts.

#include <string>
#include <vector>

#include "core/io/path_text.h"
#include "support/temp_dir.h"
#include "support/windows_process.h"

namespace velotrap::testing {

using ChildRun = ProgramRun;

struct ProgramOptions {
    bool mergeErrors = false;
};

// Runs a program, its name and arguments in UTF-8, and collects what it writes.
inline ChildRun RunProgram(const std::vector<std::string>& arguments,
                           const ProgramOptions& options = {}) {
    std::vector<std::wstring> words;
    for (const auto& argument : arguments) {
        words.push_back(Utf8ToPath(argument).wstring());
    }
    const TempDir scratch;
    return RunWindowsProgram(words, scratch.path(), options.mergeErrors);
}

}  // namespace velotrap::testing
