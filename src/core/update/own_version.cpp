/*
 * Finds the version of a program file by reading its version resource, and falls back on the
 * version built into this code. GetOwnVersion opens the file and looks up the record, and
 * FixedFileVersion checks the record's layout before it reads any version number.
 */
#include "core/update/own_version.h"

#include "core/resources/little_endian.h"
#include "core/resources/resource_library.h"

namespace velotrap {
namespace {

constexpr std::uint16_t kVersionRecordId = 1;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kKeyAt = 6;
constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";

}  // namespace

std::optional<VersionPair> FixedFileVersion(std::string_view record) {
    // The root block: its length, the length of its value, its type, the key
    // "VS_VERSION_INFO" in UTF-16 with a terminating zero, padding to 4 bytes, then the value.
    const std::size_t keyEnd = kKeyAt + (kRootKey.size() + 1) * 2;
    if (record.size() < keyEnd) {
        return std::nullopt;
    }
    // Runs one step past the key's last letter, so the terminating zero is compared too.
    for (std::size_t i = 0; i <= kRootKey.size(); ++i) {
        const char16_t expected = i < kRootKey.size() ? kRootKey[i] : u'\0';
        if (ReadU16(record, kKeyAt + 2 * i) != expected) {
            return std::nullopt;
        }
    }
    // The key of 15 letters and its zero end at 6 + 32 = 38, which rounds up to 40.
    const std::size_t valueAt = (keyEnd + 3) / 4 * 4;
    // The size test must come before ReadU32: the value needs 52 bytes from 40 on, so a record
    // under 92 bytes is refused.
    if (ReadU16(record, 2) < kFixedInfoSize || record.size() < valueAt + kFixedInfoSize ||
        ReadU32(record, valueAt) != kFixedInfoSignature) {
        return std::nullopt;
    }
    return VersionPair{ReadU32(record, valueAt + 8), ReadU32(record, valueAt + 12)};
}

VersionPair GetOwnVersion(const std::filesystem::path& program) {
    if (auto image = ResourceLibrary::Open(program)) {
        if (const auto record = image->Find(kVersionResource, kVersionRecordId)) {
            if (const auto version = FixedFileVersion(*record)) {
                return *version;
            }
        }
    }
    return BuildVersion();
}

}  // namespace velotrap
