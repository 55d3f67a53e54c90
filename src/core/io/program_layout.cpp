/*
 * Supplies the portable layout, the running program's layout and the lookup of resource libraries,
 * leaving the choice between portable and installed to DecideLayout.
 */
#include "core/io/program_layout.h"

#include <system_error>

#include "core/io/program_folder.h"

namespace velotrap {
namespace fs = std::filesystem;
namespace {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

fs::path ProgramLayout::ResourceLibrary(std::string_view name) const {
    if (installed) {
        if (const fs::path own = dataFolder / name; IsFile(own)) {
            return own;
        }
    }
    // Not checked for existence: the caller may get the path of a missing file.
    return sharedFolder / name;
}

ProgramLayout PortableLayout(const fs::path& programFolder) {
    return {false, programFolder, programFolder, programFolder, programFolder};
}

ProgramLayout CurrentLayout() {
    return DecideLayout(ProgramFolder(), CurrentUserFolders());
}

}  // namespace velotrap
