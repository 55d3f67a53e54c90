#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velotrap {

// The pieces a line is assembled from in place: a text, or a rendering of one (translit.h)
// with overloads of its own.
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

}  // namespace velotrap
