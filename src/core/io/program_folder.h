#pragma once

#include <filesystem>

namespace velotrap {

// The folder of the running executable: where the program finds its libraries, its
// configuration and the output folder "csv".
std::filesystem::path ProgramFolder();

}  // namespace velotrap
