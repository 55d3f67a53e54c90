#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/resources/rgb_image.h"

namespace velotrap {

// The largest picture a bitmap is decoded into; icons are a few dozen pixels wide.
inline constexpr std::uint32_t kMaxDibSide = 16384;
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 22;

// Decodes a device-independent bitmap as a bitmap resource stores it: an information header
// (the 12-byte core form or the 40-byte form and its longer successors), the colour table or
// the bit masks, then the rows. Reads 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
// with bit fields, stored bottom-up or top-down; a pixel whose index lies beyond the colour
// table is black. Nothing for other forms (run-length compression, embedded JPEG or PNG), for
// a picture larger than the limits above, or for data that runs short.
std::optional<RgbImage> DecodeDib(std::string_view dib);

}  // namespace velotrap
