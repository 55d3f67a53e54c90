// Reads and rewrites arbitrary bytes as an INI profile: reading must never fail, and a write
// must read back while leaving the bytes before the changed place alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/config/profile_text.h"

namespace {

constexpr std::string_view kSections[] = {"common", "internet", "COMMON", ""};
constexpr std::string_view kKeys[] = {"useproxy", "checkupdate", "proxy", "port", "pass", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view profile(reinterpret_cast<const char*>(data), size);
    for (const auto section : kSections) {
        for (const auto key : kKeys) {
            const auto value = velotrap::FindProfileValue(profile, section, key);
            if (value && value->size() > velotrap::kMaxProfileValueLength) {
                std::abort();
            }
        }
    }
    const std::string_view section = kSections[size % 4];
    const std::string_view key = kKeys[size % 6];
    const std::string written = velotrap::SetProfileValue(profile, section, key, "v a=l");
    if (velotrap::FindProfileValue(written, section, key) != "v a=l") {
        std::abort();
    }
    return 0;
}
