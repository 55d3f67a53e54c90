#pragma once

#include <cstddef>
#include <cstdint>

namespace velotrap {

// One step of strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
struct Utf8Step {
    std::size_t length;  // bytes taken: the whole character, or the malformed part (at least 1)
    bool valid;
    std::uint32_t codePoint;
};

// Decodes the character at `p`, of which `available` bytes (at least 1) may be read.
Utf8Step DecodeUtf8(const unsigned char* p, std::size_t available);

}  // namespace velotrap
