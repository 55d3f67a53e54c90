#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velotrap {

// One bit for each of the sixteen bytes at `bytes` that equals `c`, the first byte the lowest
// bit: lines are searched sixteen bytes at a time. All sixteen bytes must be readable.
#if defined(__SSE2__)
inline std::uint32_t MarkBytes(const char* bytes, char c) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}
#else
inline std::uint32_t MarkBytes(const char* bytes, char c) {
    std::uint32_t marks = 0;
    for (unsigned i = 0; i < 16; ++i) {
        marks |= std::uint32_t{bytes[i] == c} << i;
    }
    return marks;
}
#endif

}  // namespace velotrap
