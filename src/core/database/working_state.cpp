#include "core/database/working_state.h"

#include <system_error>

namespace velotrap {
namespace {

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

WorkingState::WorkingState(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {
    Reset();
}

void WorkingState::Reset() {
    for (auto& lines : categoryLines_) {
        lines = LineStore();
    }
    csvFolder_ = programFolder_ / "csv" / "";
    iconsAvailable_ = FileExists(programFolder_ / "icons.dll");
    soundAvailable_ = FileExists(programFolder_ / "sound.dll");
    summary_.Reset();
}

}  // namespace velotrap
