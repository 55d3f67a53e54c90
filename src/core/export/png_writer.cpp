/*
 * Builds a PNG in memory: the signature, a header chunk, one chunk of pixel data and an empty end
 * chunk, appended by EncodePng in the order the format requires. ImageData expands the pixels to
 * RGBA rows and deflates them, and PutChunk frames each part with its length and checksum.
 */
#include "core/export/png_writer.h"

#include <zlib.h>

#include <cstdint>

#include "core/error.h"

namespace velotrap {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr char kColourTypeRgba = 6;

void PutU32BigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the CRC covers type and data together, so the two are
// joined in one buffer first. Empty data still gives a full chunk, with length 0 and the CRC of
// its type.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutU32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    PutU32BigEndian(out, static_cast<std::uint32_t>(
                             crc32(crc32(0, Z_NULL, 0), bytes, static_cast<uInt>(typed.size()))));
}

// Each row after a filter byte of 0 (none), then deflated.
std::string ImageData(const RgbImage& image, const Rgb& transparent) {
    std::string raw;
    // A row takes 1 + 4 × width bytes: a 16 × 16 picture needs 16 × 65 = 1040.
    raw.reserve(std::size_t{image.height} * (1 + std::size_t{image.width} * 4));
    for (std::uint32_t y = 0; y < image.height; ++y) {
        raw += '\0';
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const Rgb& pixel = image.At(x, y);
            raw += static_cast<char>(pixel.red);
            raw += static_cast<char>(pixel.green);
            raw += static_cast<char>(pixel.blue);
            raw += static_cast<char>(pixel == transparent ? 0 : 0xFF);
        }
    }
    // The bound covers the worst case, so the buffer is large enough for any input; compress2 then
    // replaces size with the real length, to which packed is cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw Error("Cannot compress a picture");
    }
    packed.resize(size);
    return packed;
}

}  // namespace

std::string EncodePng(const RgbImage& image, const Rgb& transparent) {
    std::string header;
    PutU32BigEndian(header, image.width);
    PutU32BigEndian(header, image.height);
    header += '\x08';  // bits per sample
    header += kColourTypeRgba;
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    std::string out(kSignature);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ImageData(image, transparent));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace velotrap
