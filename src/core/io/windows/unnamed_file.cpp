#include "core/io/unnamed_file.h"

#include "core/io/atomic_output_file.h"

namespace velotrap {

// Windows has no file without a name: the bytes wait in memory until the file is named, so
// that clearing the folder meanwhile can neither list nor delete them.
struct UnnamedFile::Native {};

UnnamedFile::UnnamedFile(const std::filesystem::path&) {}

UnnamedFile::~UnnamedFile() = default;

void UnnamedFile::Write(std::string_view bytes) {
    pending_ += bytes;
}

void UnnamedFile::Name(const std::filesystem::path& path) {
    AtomicOutputFile out(path);
    out.Write(pending_);
    out.Commit();
}

}  // namespace velotrap
