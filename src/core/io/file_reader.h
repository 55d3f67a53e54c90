#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace velotrap {

// A regular file opened for reading in pieces. Only a regular file is read: a FIFO, a device
// or a socket could stall the program or never end. Every failure raises Error
// "Cannot open file "<path>". <reason>", in the same words on every system.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Reads at most `size` bytes into `out`: how many were read, 0 at the end of the file.
    std::size_t Read(char* out, std::size_t size);
    // Back to the start of the file.
    void Rewind();
    // The file's size when it was opened: a first guess only, as the file may grow or shrink
    // while it is read.
    std::size_t SizeHint() const { return sizeHint_; }
    // Raises the error above with the reason that the C library's error number stands for.
    [[noreturn]] void Fail(int posixError) const;

private:
    struct Native;

    std::filesystem::path path_;
    std::unique_ptr<Native> native_;
    std::size_t sizeHint_ = 0;
};

}  // namespace velotrap
