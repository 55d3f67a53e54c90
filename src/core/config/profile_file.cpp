#include "core/config/profile_file.h"

#include "core/config/profile_text.h"
#include "core/error.h"
#include "core/io/atomic_write.h"
#include "core/io/file_bytes.h"
#include "core/text/integer_text.h"

namespace velotrap {

ProfileReader::ProfileReader(const std::filesystem::path& file)
    : bytes_(TryReadFileBytes(file).value_or(std::string())) {}

std::string ProfileReader::ReadString(std::string_view section, std::string_view key,
                                      std::string_view fallback) const {
    return FindProfileValue(bytes_, section, key).value_or(std::string(fallback));
}

std::int32_t ProfileReader::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t fallback) const {
    const auto value = FindProfileValue(bytes_, section, key);
    return value ? ParseIntegerOr(*value, fallback) : fallback;
}

bool ProfileReader::ReadFlag(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
    auto bytes = TryReadFileBytes(file);
    if (!bytes) {
        std::error_code error;
        if (std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found) {
            // Writing without the current content would lose every other setting.
            throw Error("Unable to write to " + file.string());
        }
        bytes.emplace();
    }
    ReplaceFileAtomically(file, SetProfileValue(*bytes, section, key, value));
}

}  // namespace velotrap
