#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velotrap {

inline constexpr std::size_t kCategoryCount = 11;

// The row of the speed-limit zones, whose lines are written one file per speed.
inline constexpr std::size_t kSpeedZoneRow = 5;

struct Category {
    std::size_t index;
    std::int32_t typeCode;
    std::string_view captionUtf8;  // shown to people; the data uses Caption()
    std::string_view resourceName;

    // The caption in code page 1251, underscores included.
    const std::string& Caption() const;
    // The caption transliterated and lower-cased: the base name of the category's files.
    const std::string& FileBaseName() const;
};

const std::array<Category, kCategoryCount>& Categories();

// The row that a type code files a record into, or nothing for any other code. Inline: every
// record asks.
inline std::optional<std::size_t> RowForTypeCode(std::int32_t typeCode) {
    if (typeCode >= 1 && typeCode <= 5) {
        return static_cast<std::size_t>(typeCode - 1);
    }
    if (typeCode >= 101 && typeCode <= 106) {
        return static_cast<std::size_t>(typeCode - 101 + 5);
    }
    return std::nullopt;
}

// The resource name upper-cased (letters a to z only), as the resource libraries are asked.
std::string ResourceNameUpper(const Category& category);

}  // namespace velotrap
