#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "core/io/file_reader.h"
#include "core/io/large_block.h"

namespace velotrap {

// Reads a text file in large chunks, each ending at a line end (CR LF, LF or CR) or at the end of
// the text, so that no line is cut between two chunks. The text ends at the first NUL byte. The
// memory used is the chunk's, however large the file: a line longer than a chunk grows it.
//
// Opening raises Error "Cannot open file "<path>". <reason>" as ReadTextFile does: a file that
// cannot be opened or is no regular file, or one larger than `maxBytes` by its size ("File too
// large"). Next() raises it for a read error, and with "File too large" once the text grows
// beyond `maxBytes`.
class TextChunkReader {
public:
    TextChunkReader(const std::filesystem::path& path, std::size_t maxBytes);

    // The next chunk of whole lines; false at the end of the text.
    bool Next(std::string_view& chunk);
    // Back to the start of the file.
    void Rewind();

private:
    // Reads more bytes after the `kept` bytes at the start of the block; false at the end.
    bool Fill();

    std::size_t maxBytes_;
    FileReader file_;
    LargeBlock block_;
    std::size_t start_ = 0;  // the bytes not yet handed out begin here
    std::size_t size_ = 0;   // and end here
    std::size_t total_ = 0;  // text bytes read so far
    bool ended_ = false;     // the end of the file or a NUL byte was read
};

}  // namespace velotrap
