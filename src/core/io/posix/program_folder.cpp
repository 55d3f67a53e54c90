/*
 * Finds the running program through the /proc/self/exe link; if that cannot be read, ProgramFile
 * returns an empty path and ProgramFolder the current folder.
 */
#include "core/io/program_folder.h"

#include <system_error>

namespace velotrap {

std::filesystem::path ProgramFile() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
}

std::filesystem::path ProgramFolder() {
    const auto executable = ProgramFile();
    return executable.empty() ? std::filesystem::current_path() : executable.parent_path();
}

}  // namespace velotrap
