// Any bytes as a bitmap resource: decoding and writing the icon never crash and never
// allocate more than the picture limits allow.

#include <cstdint>
#include <string_view>

#include "core/resources/dib.h"
#include "core/resources/halftone_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view dib(reinterpret_cast<const char*>(data), size);
    if (const auto image = velotrap::DecodeDib(dib)) {
        if (image->pixels.size() != std::size_t{image->width} * image->height) {
            __builtin_trap();
        }
        velotrap::EncodeHalftoneBmp(*image);
    }
    return 0;
}
