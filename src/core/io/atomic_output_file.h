#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velotrap {

// How an AtomicOutputFile treats the file it replaces.
struct AtomicOutputOptions {
    // The bytes reach the disk before the file is put in place, so that a crash soon after
    // leaves the complete file or the earlier one, never an empty one.
    bool syncBeforeCommit = false;
    // An existing file that nobody may write is kept, even by a user whom the system would let
    // replace it; asked again at Commit(), since the file may change meanwhile.
    bool keepReadOnly = false;
    // The new file's name beside `path` is "<path><suffix>" instead of a hidden one (see
    // TemporaryFile).
    std::string_view temporarySuffix = {};
};

// A file written whole or not at all. The bytes go to a new file beside `path`; Commit()
// renames it over `path`. Until then `path` keeps what it held, and an object destroyed
// without Commit() (a failed write, an error elsewhere) leaves no file of its own behind.
// A symbolic link standing at `path` is replaced by the new file, never written through.
// An existing file keeps its mode; a new one gets 0666 narrowed by the umask (on Windows: a
// read-only file is refused, a new one is a plain file).
// A device or a pipe named as `path` (/dev/null, a FIFO; NUL on Windows) has no content to
// replace and is written as a stream.
//
// Errors: Error "Cannot create file "<path>". <system reason>" when the file cannot be created,
// when `path` is a folder or an existing file that may not be written (or, with `keepReadOnly`,
// that nobody may write); Error "Stream write error" when a write fails part-way (a full disk).
class AtomicOutputFile {
public:
    explicit AtomicOutputFile(std::filesystem::path path, AtomicOutputOptions options = {});
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    void Write(std::string_view bytes);
    // Writes what is buffered and puts the file in place.
    void Commit();

private:
    // The system's file objects (io/posix, io/windows).
    struct Target;

    void Flush();

    std::filesystem::path path_;
    AtomicOutputOptions options_;
    std::unique_ptr<Target> target_;
    std::string buffer_;
};

}  // namespace velotrap
