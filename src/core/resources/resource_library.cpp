/*
 * Finds a resource in a PE file by reading the file itself, without loading it as a module. Open
 * accepts a file only if ReadHeaders can parse it, which records the sections and the address of
 * the resources. Find then walks the resource tree with FindEntry and FirstEntry. Their offsets go
 * through ReadInResources to ReadRva, which maps an image address to a place in the file, and on
 * to ReadAt, which checks the range against the file size. All reads share one stream and move its
 * position.
 */
#include "core/resources/resource_library.h"

#include <array>

#include "core/resources/little_endian.h"
#include "core/text/cp1251.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// In an entry's first field this bit marks a name stored as a string, in its second field a
// further directory; the remaining bits are an offset within the resources.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kNewHeaderOffset = 0x3C;
constexpr std::size_t kNtSignatureAndFileHeaderSize = 24;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kResourceDataDirectory = 2;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;

// PE32+ widens several fields before the data directories to 8 bytes, so the directory count and
// the array stand 16 bytes later than in PE32.
struct OptionalHeaderLayout {
    std::uint16_t magic;
    std::size_t directoryCountAt;
    std::size_t directoriesAt;
};
constexpr std::array<OptionalHeaderLayout, 2> kLayouts{{
    {0x10B, 92, 96},   // PE32
    {0x20B, 108, 112}  // PE32+
}};

// The loader compares names without regard to letter case; these are the small letters that
// a name in code page 1251 can hold (Latin and Cyrillic), each turned into its capital.
char16_t FoldCase(char32_t unit) {
    // Both ranges lie 0x20 above their capitals: U+0430 becomes U+0410.
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0x0430 && unit <= 0x044F)) {
        return static_cast<char16_t>(unit - 0x20);
    }
    // These Cyrillic letters lie 0x50 above theirs: U+0451 becomes U+0401.
    if (unit >= 0x0450 && unit <= 0x045F) {
        return static_cast<char16_t>(unit - 0x50);
    }
    if (unit == 0x0491) {
        return 0x0490;
    }
    return static_cast<char16_t>(unit);
}

// The name as the stored UTF-16 units are compared: every character of code page 1251 lies in
// the Basic Multilingual Plane, so each is one unit.
std::u16string FoldedUtf16(const std::string& name) {
    const std::string utf8 = Cp1251ToUtf8(name);
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and the mask strips its marker bits. For the bytes D0 B0
        // the length is 2, the lead leaves 0x10, and 0x10 << 6 | 0x30 = 0x0430.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        units.push_back(FoldCase(code));
        i += length;
    }
    return units;
}

}  // namespace

ResourceLibrary::ResourceLibrary(std::ifstream file, std::uint64_t size)
    : file_(std::move(file)), size_(size) {}

std::optional<ResourceLibrary> ResourceLibrary::Open(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto size = fs::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    // After a failed file_size the size means nothing, so the error is tested before the size
    // becomes the limit for every read.
    if (error || !stream) {
        return std::nullopt;
    }
    ResourceLibrary library(std::move(stream), size);
    if (!library.ReadHeaders()) {
        return std::nullopt;
    }
    return library;
}

bool ResourceLibrary::ReadHeaders() {
    const auto dos = ReadAt(0, kDosHeaderSize);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') {
        return false;
    }
    const std::uint64_t ntAt = ReadU32(*dos, kNewHeaderOffset);
    const auto nt = ReadAt(ntAt, kNtSignatureAndFileHeaderSize);
    if (!nt || nt->compare(0, 4, std::string_view("PE\0\0", 4)) != 0) {
        return false;
    }
    // Offsets count from the signature, whose 4 bytes come before the file header: its fields at 2
    // and 16 are read at 6 and 20.
    const std::uint16_t sectionCount = ReadU16(*nt, 6);
    const std::uint16_t optionalSize = ReadU16(*nt, 20);
    const auto optional = ReadAt(ntAt + kNtSignatureAndFileHeaderSize, optionalSize);
    if (!optional || optional->size() < 2) {
        return false;
    }
    const OptionalHeaderLayout* layout = nullptr;
    for (const auto& candidate : kLayouts) {
        if (ReadU16(*optional, 0) == candidate.magic) {
            layout = &candidate;
        }
    }
    if (layout == nullptr) {
        return false;
    }
    // The resource directory's entry is at 96 + 2 * 8 = 112 in PE32 and at 128 in PE32+. If the
    // header is too short or lists too few directories, resourceRva_ is left alone and the file
    // still opens.
    const std::size_t resourceAt = layout->directoriesAt + kResourceDataDirectory * 8;
    if (optional->size() >= resourceAt + 8 &&
        ReadU32(*optional, layout->directoryCountAt) > kResourceDataDirectory) {
        resourceRva_ = ReadU32(*optional, resourceAt);
    }
    // The section table follows the optional header, whose length is the one the file header
    // states, not one implied by the layout.
    const auto table = ReadAt(ntAt + kNtSignatureAndFileHeaderSize + optionalSize,
                              std::uint64_t{sectionCount} * kSectionHeaderSize);
    if (!table) {
        return false;
    }
    for (std::size_t at = 0; at < table->size(); at += kSectionHeaderSize) {
        // The virtual address, the size of the stored data and its file offset: what ReadRva needs
        // to map an address.
        sections_.push_back(
            {ReadU32(*table, at + 12), ReadU32(*table, at + 16), ReadU32(*table, at + 20)});
    }
    return true;
}

std::optional<std::string> ResourceLibrary::ReadAt(std::uint64_t offset, std::uint64_t length) {
    // Compared by subtraction, since offset + length could wrap round; the first test keeps size_
    // - offset from doing so. It also limits the buffer below to the file's size.
    if (offset > size_ || length > size_ - offset) {
        return std::nullopt;
    }
    std::string bytes(length, '\0');
    // An earlier short read leaves the stream in a failed state, in which seekg and read would do
    // nothing.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(bytes.data(), static_cast<std::streamsize>(length));
    if (file_.gcount() != static_cast<std::streamsize>(length)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ResourceLibrary::ReadRva(std::uint64_t rva, std::uint64_t length) {
    for (const Section& section : sections_) {
        // Only bytes stored in the file count, and the range must lie within one section. With
        // virtualAddress 0x2000, rawSize 0x400 and rawOffset 0x600, address 0x2010 is read at
        // 0x610, for at most 0x3F0 bytes.
        if (rva >= section.virtualAddress && rva - section.virtualAddress <= section.rawSize &&
            length <= section.rawSize - (rva - section.virtualAddress)) {
            return ReadAt(section.rawOffset + (rva - section.virtualAddress), length);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ResourceLibrary::ReadInResources(std::uint32_t offset,
                                                            std::uint64_t length) {
    // Added in 64 bits, so that a large offset cannot wrap round to a valid address.
    return ReadRva(std::uint64_t{resourceRva_} + offset, length);
}

// A stored name is a 16-bit count of units and then the units. They are folded here as they are
// compared, while `wanted` must already be folded, as FoldedUtf16 returns it.
bool ResourceLibrary::NameMatches(std::uint32_t stringOffset, const std::u16string& wanted) {
    const auto length = ReadInResources(stringOffset, 2);
    if (!length || ReadU16(*length, 0) != wanted.size()) {
        return false;
    }
    const auto units = ReadInResources(stringOffset + 2, wanted.size() * 2);
    if (!units) {
        return false;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (FoldCase(ReadU16(*units, i * 2)) != wanted[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint32_t> ResourceLibrary::FindEntry(std::uint32_t directory,
                                                        const ResourceName& name) {
    const auto header = ReadInResources(directory, kDirectoryHeaderSize);
    if (!header) {
        return std::nullopt;
    }
    // Named and numbered entries are counted separately but stored in one array, which is searched
    // from start to end without relying on its order.
    const std::size_t count = std::size_t{ReadU16(*header, 12)} + ReadU16(*header, 14);
    const auto entries =
        ReadInResources(directory + kDirectoryHeaderSize, count * kDirectoryEntrySize);
    if (!entries) {
        return std::nullopt;
    }
    const auto* number = std::get_if<std::uint16_t>(&name);
    const std::u16string wanted = number ? std::u16string() : FoldedUtf16(std::get<1>(name));
    for (std::size_t at = 0; at < entries->size(); at += kDirectoryEntrySize) {
        const std::uint32_t entryName = ReadU32(*entries, at);
        const bool named = (entryName & kHighBit) != 0;
        // Text matches only named entries and a number only numbered ones, so the text "5" does
        // not find the resource numbered 5.
        const bool matches = number ? !named && entryName == *number
                                    : named && NameMatches(entryName & ~kHighBit, wanted);
        if (matches) {
            // The high bit is kept, because Find uses it to tell a directory from a data entry.
            return ReadU32(*entries, at + 4);
        }
    }
    return std::nullopt;
}

// Takes the first language listed, as Find is not asked for a particular one; an empty directory
// gives nothing.
std::optional<std::uint32_t> ResourceLibrary::FirstEntry(std::uint32_t directory) {
    const auto header = ReadInResources(directory, kDirectoryHeaderSize);
    if (!header || ReadU16(*header, 12) + ReadU16(*header, 14) == 0) {
        return std::nullopt;
    }
    const auto entry = ReadInResources(directory + kDirectoryHeaderSize, kDirectoryEntrySize);
    if (!entry) {
        return std::nullopt;
    }
    return ReadU32(*entry, 4);
}

std::optional<std::string> ResourceLibrary::Find(std::uint16_t type, const ResourceName& name) {
    if (resourceRva_ == 0) {
        return std::nullopt;
    }
    // The tree has three levels, type, name and language, each a directory of the next; a
    // data entry stands only at the third. Walking exactly three levels bounds the walk
    // however the directories point at each other.
    const auto names = FindEntry(0, type);
    if (!names || (*names & kHighBit) == 0) {
        return std::nullopt;
    }
    const auto languages = FindEntry(*names & ~kHighBit, name);
    if (!languages || (*languages & kHighBit) == 0) {
        return std::nullopt;
    }
    const auto data = FirstEntry(*languages & ~kHighBit);
    if (!data || (*data & kHighBit) != 0) {
        return std::nullopt;
    }
    const auto entry = ReadInResources(*data, kDataEntrySize);
    if (!entry) {
        return std::nullopt;
    }
    // A data entry holds an address in the image, not an offset within the resources, so it goes
    // to ReadRva directly; the size follows at 4.
    return ReadRva(ReadU32(*entry, 0), ReadU32(*entry, 4));
}

}  // namespace velotrap
