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
// Through a table: the type codes of a database follow no pattern that a branch could guess.
inline std::optional<std::size_t> RowForTypeCode(std::int32_t typeCode) {
    static constexpr auto kRows = [] {
        std::array<std::int8_t, 128> rows{};
        rows.fill(-1);
        for (std::int8_t code = 1; code <= 5; ++code) {
            rows[static_cast<std::size_t>(code)] = static_cast<std::int8_t>(code - 1);
        }
        for (std::int8_t code = 101; code <= 106; ++code) {
            rows[static_cast<std::size_t>(code)] = static_cast<std::int8_t>(code - 101 + 5);
        }
        return rows;
    }();
    const auto index = static_cast<std::uint32_t>(typeCode);
    const std::int8_t row = index < kRows.size() ? kRows[index] : -1;
    if (row < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row);
}

// The resource name upper-cased (letters a to z only), as the resource libraries are asked.
std::string ResourceNameUpper(const Category& category);

}  // namespace velotrap
