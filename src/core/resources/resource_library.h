#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velotrap {

// Resource types of the Windows resource format that the program reads.
inline constexpr std::uint16_t kBitmapResource = 2;
inline constexpr std::uint16_t kRawDataResource = 10;
inline constexpr std::uint16_t kVersionResource = 16;

// A resource is named by a number or by a text in code page 1251. A text finds a stored name
// that differs from it only in letter case, as the Windows loader does.
using ResourceName = std::variant<std::uint16_t, std::string>;

// The resources of a Windows executable or library (a PE image, 32- or 64-bit), read straight
// from its file. The file stays open while the object lives. Every position and length in the
// file is checked before it is used, so a damaged file yields "not found", never more.
class ResourceLibrary {
public:
    // Nothing when the file cannot be read or is not a PE image.
    static std::optional<ResourceLibrary> Open(const std::filesystem::path& file);

    // The bytes of the resource of that type and name, in its first language; nothing when
    // the library holds no such resource or the file is damaged where it would lie.
    std::optional<std::string> Find(std::uint16_t type, const ResourceName& name);

private:
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t rawSize;
        std::uint32_t rawOffset;
    };

    ResourceLibrary(std::ifstream file, std::uint64_t size);

    bool ReadHeaders();
    std::optional<std::string> ReadAt(std::uint64_t offset, std::uint64_t length);
    std::optional<std::string> ReadRva(std::uint64_t rva, std::uint64_t length);
    std::optional<std::string> ReadInResources(std::uint32_t offset, std::uint64_t length);
    std::optional<std::uint32_t> FindEntry(std::uint32_t directory, const ResourceName& name);
    std::optional<std::uint32_t> FirstEntry(std::uint32_t directory);
    bool NameMatches(std::uint32_t stringOffset, const std::u16string& wanted);

    std::ifstream file_;
    std::uint64_t size_;
    std::vector<Section> sections_;
    std::uint32_t resourceRva_ = 0;
};

}  // namespace velotrap
