/*
 * Brings the working state to a fresh start, both at construction and whenever Reset is called
 * later.
 */
#include "core/database/working_state.h"

#include <system_error>

#include "core/resources/library_names.h"

namespace velotrap {
namespace {

bool FileExists(const std::filesystem::path& path) {
    // The error-code overload reports a failed query as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

WorkingState::WorkingState(ProgramLayout layout) : layout_(std::move(layout)) {
    Reset();
}

WorkingState::WorkingState(const std::filesystem::path& programFolder)
    : WorkingState(PortableLayout(programFolder)) {}

void WorkingState::Reset() {
    for (auto& cameras : cameras_) {
        cameras = CameraList();
    }
    iconsAvailable_ = FileExists(layout_.ResourceLibrary(kIconLibraryName));
    soundAvailable_ = FileExists(layout_.ResourceLibrary(kSoundLibraryName));
    // Last, so a changed handler run from here finds the lists already emptied.
    summary_.Reset();
}

}  // namespace velotrap
