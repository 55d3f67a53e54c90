#pragma once

#include <cstdio>
#include <memory>

namespace velotrap {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C stream closed on every path.
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace velotrap
