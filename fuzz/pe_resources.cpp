// Any file as a resource library: opening it and looking resources up never crashes, hangs
// or allocates beyond the file's size; a bitmap found is decoded as the icon export does.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/resources/dib.h"
#include "core/resources/resource_library.h"

namespace {

std::string TemporaryFile() {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz_pe_resources-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
        }
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = TemporaryFile();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            return 0;
        }
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    auto library = velotrap::ResourceLibrary::Open(path);
    if (!library) {
        return 0;
    }
    for (const char* name : {"RADAR", "SPEED110", "danger"}) {
        if (const auto dib = library->Find(velotrap::kBitmapResource, name)) {
            velotrap::DecodeDib(*dib);
        }
        library->Find(velotrap::kRawDataResource, name);
    }
    library->Find(velotrap::kVersionResource, std::uint16_t{1});
    library->Find(velotrap::kBitmapResource, std::uint16_t{7});
    return 0;
}
