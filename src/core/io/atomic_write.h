#pragma once

#include <filesystem>
#include <string_view>

namespace velotrap {

// Replaces the content of `target` with `bytes` so that a reader, a crash or a full disk sees
// either the old content or the new one, never a part: the bytes go to a new file in the same
// folder, reach the disk, and the new file is then renamed over the target. An existing target
// keeps its permissions; a symbolic link is followed and stays a link. A target that exists but
// may not be written (read-only file, folder) is refused like one that cannot be created.
// Any failure raises Error "Unable to write to <target>" and leaves the target as it was.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace velotrap
