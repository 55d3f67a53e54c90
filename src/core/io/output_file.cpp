/*
 * Writes a file in place through a stdio stream, so bytes may wait in its 64 KiB buffer until
 * Close() flushes them.
 */
#include "core/io/output_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/error.h"

namespace velotrap {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) {
        throw Error("Cannot create file \"" + path.string() + "\". " + std::strerror(errno));
    }
    std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 16);
}

void OutputFile::Write(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        throw Error(kStreamWriteError);
    }
}

void OutputFile::Close() {
    // fclose gives the stream up even when it fails, so ownership is released first and the
    // destructor cannot close it again.
    if (std::fclose(file_.release()) != 0) {
        throw Error(kStreamWriteError);
    }
}

}  // namespace velotrap
