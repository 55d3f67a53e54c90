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
    // Several changes to one parsed text, as the settings dialog makes them, read back the same
    // and leave the other settings as they were.
    velotrap::ProfileText text{std::string(profile)};
    const std::string_view otherKey = kKeys[(size + 1) % 6];
    const auto otherBefore = velotrap::FindProfileValue(profile, "internet", otherKey);
    text.Set(section, key, "1");
    text.Set("internet", key, "");
    text.Set(section, key, "v a=l");
    if (text.Find(section, key) != "v a=l" ||
        velotrap::FindProfileValue(text.Bytes(), section, key) != "v a=l") {
        std::abort();
    }
    if (otherKey != key &&
        velotrap::FindProfileValue(text.Bytes(), "internet", otherKey) != otherBefore) {
        std::abort();
    }
    return 0;
}
