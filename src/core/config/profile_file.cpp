/*
 * Connects ProfileText, which works on bytes in memory, with the profile file on disk. A reader
 * loads the file once and answers from its parsed copy. An edit reads the file, lets the callback
 * change the text and writes the result back as a whole.
 */
#include "core/config/profile_file.h"

#include <exception>
#include <system_error>

#include "core/error.h"
#include "core/io/atomic_write.h"
#include "core/io/file_bytes.h"
#include "core/io/path_text.h"
#include "core/text/integer_text.h"

namespace velotrap {

ProfileReader::ProfileReader(const std::filesystem::path& file)
    : text_(TryReadFileBytes(file, kMaxProfileReadBytes).value_or(std::string())) {}

std::string ProfileReader::ReadString(std::string_view section, std::string_view key,
                                      std::string_view fallback) const {
    return text_.Find(section, key).value_or(std::string(fallback));
}

std::int32_t ProfileReader::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t fallback) const {
    const auto value = text_.Find(section, key);
    return value ? ParseIntegerOr(*value, fallback) : fallback;
}

// The fallback passes through as 1 or 0: a value of 2 reads as on, 0 as off, and a text such as
// "yes" gives the fallback.
bool ProfileReader::ReadFlag(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void EditProfileFile(const std::filesystem::path& file,
                     const std::function<void(ProfileText&)>& edit) {
    auto bytes = TryReadFileBytes(file);
    if (!bytes) {
        std::error_code error;
        if (std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found) {
            // Writing without the current content would lose every other setting.
            throw Error("Unable to write to " + PathToUtf8(file));
        }
        bytes.emplace();
    }
    // The text works on a copy, so *bytes still holds the file's old content for the comparison
    // below.
    ProfileText text(*bytes);
    std::exception_ptr failure;
    try {
        edit(text);
    } catch (const Error&) {
        failure = std::current_exception();
    }
    // An edit that failed before it changed a byte leaves the file alone.
    if (!failure || text.Bytes() != *bytes) {
        ReplaceFileAtomically(file, text.Bytes());
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace velotrap
