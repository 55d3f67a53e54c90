#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velotrap {

// A file written before it has a name: created without one in the file system of a folder, so
// that nothing can list or delete it meanwhile, and gone by itself when the program ends or
// fails before naming it. Where the file system has no such files (and on Windows, which has
// none), the bytes wait in memory.
class UnnamedFile {
public:
    // `folder`: an existing folder in the file system where the file is to be named.
    explicit UnnamedFile(const std::filesystem::path& folder);
    ~UnnamedFile();
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    // Error "Stream write error" when a write fails (a full disk).
    void Write(std::string_view bytes);
    // Gives the file the name `path`, replacing whatever stands there (a link is replaced, not
    // followed). Error "Cannot create file "<path>". <reason>" when it cannot.
    void Name(const std::filesystem::path& path);

private:
    struct Native;

    std::unique_ptr<Native> native_;  // the system's unnamed file, if it made one
    std::string pending_;             // the bytes, where it made none
};

}  // namespace velotrap
