#pragma once

#include <string>

#include "core/resources/rgb_image.h"

namespace velotrap {

// The picture as the bytes of a PNG file, 8-bit RGBA, with every pixel of the colour
// `transparent` fully transparent and every other pixel opaque.
std::string EncodePng(const RgbImage& image, const Rgb& transparent);

}  // namespace velotrap
