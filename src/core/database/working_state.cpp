#include "core/database/working_state.h"

#include <system_error>

namespace velotrap {
namespace {

bool FileExists(const std::filesystem::path& path) {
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
    for (auto& lines : categoryLines_) {
        lines = LineStore();
    }
    csvFolder_ = layout_.CsvFolder();
    iconsAvailable_ = FileExists(layout_.ResourceLibrary("icons.dll"));
    soundAvailable_ = FileExists(layout_.ResourceLibrary("sound.dll"));
    summary_.Reset();
}

}  // namespace velotrap
