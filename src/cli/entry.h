#pragma once

#include <string>
#include <vector>

namespace velotrap::cli {

// The converter's whole run: `arguments` are the command line's words after the program's name,
// in UTF-8. Returns the exit status. The system's entry point (cli/posix, cli/windows) calls it.
int Main(const std::vector<std::string>& arguments);

}  // namespace velotrap::cli
