#pragma once

#include <string>

#include "core/resources/rgb_image.h"

namespace velotrap {

// The picture as the bytes of an 8-bit BMP file: the 14-byte file header, a 40-byte
// information header, the 256 colours of the halftone palette, then one palette index per
// pixel (the nearest colour), rows bottom to top, each padded with zeros to a multiple of 4.
std::string EncodeHalftoneBmp(const RgbImage& image);

}  // namespace velotrap
