// Loads arbitrary bytes as a database, re-admits every rejected line and exports the result in
// one of the file formats.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/database/working_state.h"
#include "core/error.h"
#include "core/export/export.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "velotrap-fuzz-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velotrap;
    WorkingState state(Scratch());
    LoadHooks hooks;
    // The first byte picks the comment mode, so both paths are explored.
    hooks.commentMode = [size, data] {
        return size > 0 && (data[0] & 1) ? CommentMode::Russian : CommentMode::Translit;
    };
    try {
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        // The last byte picks how the bytes are read: auto after a line end, else forced.
        const unsigned pick = size > 0 ? data[size - 1] & 3 : 2;
        const TextEncoding encoding = pick > 1   ? TextEncoding::Auto
                                      : pick > 0 ? TextEncoding::Utf8
                                                 : TextEncoding::Cp1251;
        if (state.LoadBytes(bytes, hooks, encoding) == LoadOutcome::HeaderRefused) {
            return 0;
        }
        std::vector<std::size_t> all(state.RejectedLines().size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        state.Readmit(all, CommentMode::Translit);
        // Writing files is slow; export one input in four, still reaching every path.
        if (size == 0 || (data[0] & 6) != 0) {
            return 0;
        }
        ExportChoice choice;
        choice.ticked.fill(true);
        // Bits 3 and 4 of the first byte pick the file format.
        const auto formats = ExportFormats();
        choice.format = &formats[(data[0] >> 3) % formats.size()];
        WriteExport(state, Scratch() / "out", FolderPreparation::ClearAllFiles, choice, {});
    } catch (const Error&) {
        // Conversion and file errors are the program's answers to bad input, not faults.
    }
    return 0;
}
