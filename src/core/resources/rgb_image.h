#pragma once

#include <cstdint>
#include <vector>

namespace velotrap {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture of width × height pixels, rows from top to bottom.
struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgb> pixels;

    const Rgb& At(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

}  // namespace velotrap
