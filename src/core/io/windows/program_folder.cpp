#include "core/io/program_folder.h"

#include <windows.h>

#include <string>

namespace velotrap {

std::filesystem::path ProgramFile() {
    // The buffer grows until the whole name fits: a path may be longer than MAX_PATH.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path ProgramFolder() {
    const auto executable = ProgramFile();
    return executable.empty() ? std::filesystem::current_path() : executable.parent_path();
}

}  // namespace velotrap
