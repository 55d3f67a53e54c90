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

// One bit for each of the sixteen bytes at `bytes` that ends a line's text: CR, LF or NUL.
inline std::uint32_t MarkLineEnds(const char* bytes) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i marks = _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

// One bit for each of the sixteen bytes at `bytes` that equals `a` or `b`.
inline std::uint32_t MarkEitherByte(const char* bytes, char a, char b) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a)),
                                       _mm_cmpeq_epi8(block, _mm_set1_epi8(b)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

// One bit for each of the sixteen bytes at `bytes` that is a control (below 32), lies beyond
// ASCII (above 127) or is one of the five given: the bytes a text cannot be copied with as
// they are. All sixteen bytes must be readable.
inline std::uint32_t MarkUnplainBytes(const char* bytes, char a, char b, char c, char d, char e) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Read as signed, the bytes beyond ASCII are below zero: one comparison finds them with
    // the controls.
    __m128i marks = _mm_cmplt_epi8(block, _mm_set1_epi8(' '));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8(a)));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8(b)));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8(c)));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8(d)));
    marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8(e)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}
#else
inline std::uint32_t MarkBytes(const char* bytes, char c) {
    std::uint32_t marks = 0;
    for (unsigned i = 0; i < 16; ++i) {
        marks |= std::uint32_t{bytes[i] == c} << i;
    }
    return marks;
}

inline std::uint32_t MarkEitherByte(const char* bytes, char a, char b) {
    return MarkBytes(bytes, a) | MarkBytes(bytes, b);
}

inline std::uint32_t MarkLineEnds(const char* bytes) {
    std::uint32_t marks = 0;
    for (unsigned i = 0; i < 16; ++i) {
        const bool end = bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\0';
        marks |= std::uint32_t{end} << i;
    }
    return marks;
}

inline std::uint32_t MarkUnplainBytes(const char* bytes, char a, char b, char c, char d, char e) {
    std::uint32_t marks = 0;
    for (unsigned i = 0; i < 16; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool unplain = byte < ' ' || byte > 127 || bytes[i] == a || bytes[i] == b ||
                             bytes[i] == c || bytes[i] == d || bytes[i] == e;
        marks |= std::uint32_t{unplain} << i;
    }
    return marks;
}
#endif

}  // namespace velotrap
