#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velotrap {

// A version of four 16-bit parts, held as the two words of a file version record:
// High = first << 16 | second, Low = third << 16 | fourth.
struct VersionPair {
    std::uint32_t High = 0;
    std::uint32_t Low = 0;

    friend bool operator==(const VersionPair&, const VersionPair&) = default;
};

VersionPair MakeVersion(std::uint16_t first, std::uint16_t second, std::uint16_t third,
                        std::uint16_t fourth);

// The four parts in decimal joined by ".".
std::string VersionText(const VersionPair& version);

// Reads four integer texts joined by "." into `pair`, keeping the low 16 bits of each. An
// empty text leaves `pair` as it is; any other text that is not of that form raises
// ConversionError for the part that failed, and `pair` stays unchanged.
void ParseVersion(std::string_view text, VersionPair& pair);

// True when `a` is strictly older than `b`.
bool VersionLess(const VersionPair& a, const VersionPair& b);

// The version this program was built as.
VersionPair BuildVersion();

}  // namespace velotrap
