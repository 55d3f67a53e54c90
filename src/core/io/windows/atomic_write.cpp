/*
 * Replaces a file's content in one step: the bytes go to a temporary file, are flushed to disk and
 * closed, and only then renamed over the target. Each Error raised on the way is reported with the
 * same message.
 */
#include "core/io/atomic_write.h"

#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/windows/temporary_file.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {

namespace fs = std::filesystem;

void ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const auto fail = [&target] { return Error("Unable to write to " + PathToUtf8(target)); };
    std::error_code error;
    fs::path destination = target;
    if (fs::is_symlink(target, error)) {
        // The link is resolved first, so that the rename replaces the file it leads to and the
        // link itself stays.
        destination = fs::weakly_canonical(target, error);
        if (error) {
            throw fail();
        }
    }
    const DWORD existing = ::GetFileAttributesW(destination.c_str());
    // A file that does not exist yet is fine; another reason for missing attributes is not.
    if (existing == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        throw fail();
    }
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw fail();
    }
    try {
        TemporaryFile temporary(destination, {}, true);
        if (!WriteAll(temporary.Handle(), bytes) || !::FlushFileBuffers(temporary.Handle()) ||
            !temporary.Close()) {
            throw fail();
        }
        temporary.RenameOverTarget();
    } catch (const Error&) {
        throw fail();
    }
}

}  // namespace velotrap
