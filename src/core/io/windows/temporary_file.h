#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/io/temporary_registry.h"
#include "core/io/windows/win32_file.h"

namespace velotrap {

// A new file beside a target, written in full and then moved over the target, so that the
// target never holds a part of its new content. Removed again on every path that does not get
// as far as the move: closed first, since Windows keeps a file that is still open. Noted
// meanwhile for a console event that ends the program (temporary_registry.h).
class TemporaryFile {
public:
    // Creates the file exclusively (a name already taken, a link included, is skipped, never
    // opened), in binary mode. Its name is hidden and its own, or with a `suffix`
    // "<target><suffix>", where whatever an earlier run left is removed first (a link goes, not
    // what it points to). `writeThrough`: each write reaches the disk before it returns.
    // Failure: Error "Cannot create file "<target>". <reason>".
    TemporaryFile(std::filesystem::path target, std::string_view suffix, bool writeThrough);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE Handle() const { return file_.Get(); }
    // Closes the file; false when a delayed write error shows there.
    bool Close() { return file_.Close(); }
    // Moves the file over the target, replacing whatever stands at its name (a link goes,
    // what it points to is not touched). Failure: Error "Cannot create file "<target>". <reason>".
    void RenameOverTarget();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    UniqueHandle file_;
    bool renamed_ = false;
    std::size_t noted_ = kNoTemporarySlot;  // its slot among the temporaries a signal removes
};

}  // namespace velotrap
