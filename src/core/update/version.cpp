#include "core/update/version.h"

#include <array>

#include "core/text/integer_text.h"
#include "core/version.h"

namespace velotrap {

VersionPair MakeVersion(std::uint16_t first, std::uint16_t second, std::uint16_t third,
                        std::uint16_t fourth) {
    return {static_cast<std::uint32_t>(first) << 16 | second,
            static_cast<std::uint32_t>(third) << 16 | fourth};
}

std::string VersionText(const VersionPair& version) {
    return std::to_string(version.High >> 16) + "." + std::to_string(version.High & 0xFFFF) + "." +
           std::to_string(version.Low >> 16) + "." + std::to_string(version.Low & 0xFFFF);
}

void ParseVersion(std::string_view text, VersionPair& pair) {
    if (text.empty()) {
        return;
    }
    std::array<std::uint16_t, 4> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The dot's position counts from 1 and is kept in 16 bits, as it always has been; no
        // dot gives position 0 and so an empty part, which is no integer text.
        const auto dot = text.find('.');
        const auto position = static_cast<std::uint16_t>(dot + 1);
        parts[i] = static_cast<std::uint16_t>(
            ParseInteger(text.substr(0, position == 0 ? 0 : position - 1u)));
        text.remove_prefix(position);
    }
    parts[3] = static_cast<std::uint16_t>(ParseInteger(text));
    pair = MakeVersion(parts[0], parts[1], parts[2], parts[3]);
}

bool VersionLess(const VersionPair& a, const VersionPair& b) {
    if (a.High != b.High) {
        return a.High < b.High;
    }
    return a.Low < b.Low;
}

VersionPair BuildVersion() {
    return MakeVersion(kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak);
}

}  // namespace velotrap
