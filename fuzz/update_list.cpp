// Reading the program's block out of an arbitrary update list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "core/update/update_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const velotrap::ProgramInfo local{"Velotrap", velotrap::MakeVersion(1, 2, 0, 9), ""};
    velotrap::ProgramInfo remote;
    try {
        if (velotrap::FindUpdateInfo(list, local, remote) &&
            remote.Url.size() > velotrap::kProgramUrlMaxLength) {
            __builtin_trap();
        }
    } catch (const velotrap::ConversionError&) {
    }
    return 0;
}
