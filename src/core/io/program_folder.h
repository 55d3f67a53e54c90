#pragma once

#include <filesystem>

namespace velotrap {

// The folder of the running executable: where the program finds its libraries, its
// configuration and the output folder "csv".
std::filesystem::path ProgramFolder();

// The running executable itself, or an empty path where the system does not say.
std::filesystem::path ProgramFile();

}  // namespace velotrap
