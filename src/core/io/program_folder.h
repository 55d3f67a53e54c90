#pragma once

#include <filesystem>

namespace velotrap {

// The folder of the running executable. Which files lie beside it and which in the user's
// folders is the program's layout (program_layout.h).
std::filesystem::path ProgramFolder();

// The running executable itself, or an empty path where the system does not say.
std::filesystem::path ProgramFile();

}  // namespace velotrap
