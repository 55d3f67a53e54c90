#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/posix/unique_fd.h"
#include "core/io/temporary_registry.h"

namespace velotrap {

// A new file beside a target, written in full and then renamed over the target, so that the
// target never holds a part of its new content. Removed again on every path that does not get
// as far as the rename, and noted meanwhile for a signal that ends the program
// (temporary_registry.h).
class TemporaryFile {
public:
    // Creates the file exclusively and never through a link (a name planted in the folder is
    // skipped, not opened). Its mode is `finalMode` from the start, so it is never more open
    // than the file it becomes; without one it is 0666 narrowed by the umask, as for any new
    // file. It has a hidden name of its own, or with a `suffix` the name "<target><suffix>",
    // where whatever an earlier run left is removed first (a link goes, not what it points to).
    // Failure: Error "Cannot create file "<target>". <system reason>".
    explicit TemporaryFile(std::filesystem::path target,
                           std::optional<mode_t> finalMode = std::nullopt,
                           std::string_view suffix = {});
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_.Get(); }
    // Closes the file; false when a delayed write error shows there.
    bool Close() { return fd_.Close(); }
    // Renames the file over the target. Whatever stands at the target's name is replaced,
    // a symbolic link included: the link goes, what it points to is not touched.
    // Failure: Error "Cannot create file "<target>". <system reason>".
    void RenameOverTarget();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    UniqueFd fd_;
    bool renamed_ = false;
    std::size_t noted_ = kNoTemporarySlot;  // its slot among the temporaries a signal removes
};

// The message of a file that cannot be created, with the system's description of `error`.
std::string CannotCreateMessage(const std::filesystem::path& path, int error);

}  // namespace velotrap
