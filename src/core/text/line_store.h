#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/large_block.h"

namespace velotrap {

inline std::size_t MaxPieceLength(std::string_view piece) {
    return piece.size();
}
// Inline: it copies the few bytes of every part of every line built, most of them shorter than
// seventeen bytes, which two overlapping fixed-size copies take without a call.
inline char* CopyPiece(char* out, std::string_view piece) {
    const char* const in = piece.data();
    const std::size_t size = piece.size();
    if (size >= 8 && size <= 16) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + size - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + size - 8, &tail, 8);
    } else if (size >= 4 && size < 8) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + size - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + size - 4, &tail, 4);
    } else if (size > 16) {
        std::memcpy(out, in, size);
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = in[i];
        }
    }
    return out + size;
}

// An append-only list of text lines kept in large blocks, each line followed by CR LF in
// storage. A million short lines cost two allocations per block instead of one per line, and
// lines that lie side by side can be written out in one piece with their line ends.
class LineStore {
public:
    LineStore() = default;
    LineStore(LineStore&&) noexcept = default;
    LineStore& operator=(LineStore&&) noexcept = default;

    // Appends a line assembled from pieces, without building it as a string first. A piece is
    // a text, or any value with MaxPieceLength and CopyPiece overloads (a rendering of a text);
    // CopyPiece returns the end of what it wrote and may write up to three bytes past it.
    template <typename... Pieces>
    void Append(const Pieces&... pieces) {
        AppendWritten((MaxPieceLength(pieces) + ... + 0), [&pieces...](char* out) {
            ((out = CopyPiece(out, pieces)), ...);
            return out;
        });
    }

    // Appends the line that `write(start)` writes and whose end it returns: at most
    // `maxLength` bytes, and up to three more that the next line overwrites.
    template <typename Write>
    std::string_view AppendWritten(std::size_t maxLength, Write write) {
        char* const start = Reserve(maxLength);
        char* const end = write(start);
        return Commit(start, static_cast<std::size_t>(end - start));
    }

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t i) const { return lines_[i]; }

    // The line with the CR LF that follows it in storage.
    std::string_view WithLineEnd(std::size_t i) const {
        return {lines_[i].data(), lines_[i].size() + 2};
    }

    std::vector<std::string> ToStrings() const;

private:
    char* Reserve(std::size_t maxLength);
    std::string_view Commit(char* start, std::size_t length);

    struct Block {
        LargeBlock bytes;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::vector<std::string_view, LargeAllocator<std::string_view>> lines_;
};

}  // namespace velotrap
