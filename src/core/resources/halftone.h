#pragma once

#include <array>
#include <cstdint>

#include "core/resources/rgb_image.h"

namespace velotrap {

// The 256-colour halftone palette of the icon files: the twenty static colours of the Windows
// system palette (ten first, ten last), a 6 × 6 × 6 colour cube of the levels 0, 51, ..., 255,
// and twenty greys that split each step of the cube's grey diagonal into five.
const std::array<Rgb, 256>& HalftonePalette();

// The index of the palette colour nearest to `colour` in RGB space; the lowest index of
// equally near colours.
std::uint8_t NearestHalftoneIndex(const Rgb& colour);

}  // namespace velotrap
