#pragma once

#include <filesystem>
#include <string_view>

#include "core/io/unique_file.h"

namespace velotrap {

// A file created new (or truncated) for writing. Creating it fails with
// Error "Cannot create file "<path>". <system reason>"; a write or the final flush that fails
// part-way raises Error "Stream write error". Close() reports a failed flush; the destructor
// closes silently on paths that already failed.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Close();

private:
    UniqueFile file_;
};

}  // namespace velotrap
