/*
 * Turns the bytes of a device-independent bitmap into RGB pixels. ReadLayout checks the header and
 * gathers all that decoding needs in a Layout: ReadSize takes the dimensions, ReadChannels the bit
 * masks and ReadPalette the colours, the last two moving bitsAt forward until it points at the
 * first row. DecodeDib then checks that the rows fit in the data and has PixelAt convert them one
 * pixel at a time. Data that is refused at one of these steps gives no picture at all.
 */
#include "core/resources/dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "core/resources/little_endian.h"

namespace velotrap {
namespace {

// A header begins with its own size, which tells the forms apart; from 52 bytes on it contains the
// colour masks.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kHeaderWithMasksSize = 52;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kMaxTableEntries = 256;

// One colour channel of a 16- or 32-bit pixel, given by its bit mask.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

Channel MakeChannel(std::uint32_t mask) {
    // An empty mask must leave here: countr_zero would give 32, and shifting a 32-bit value by 32
    // is undefined. Its zero bit count makes Extract return 0.
    if (mask == 0) {
        return {};
    }
    // The mask 0x7C00 has 10 trailing zeros, and 0x7C00 >> 10 = 0x1F is 5 bits wide.
    const int shift = std::countr_zero(mask);
    return {mask, shift, static_cast<int>(std::bit_width(mask >> shift))};
}

// The channel's value scaled to 8 bits: wider fields keep their top 8 bits, narrower ones
// repeat their bits so that the largest value becomes 255.
std::uint8_t Extract(std::uint32_t pixel, const Channel& channel) {
    if (channel.bits == 0) {
        return 0;
    }
    const std::uint32_t value = (pixel & channel.mask) >> channel.shift;
    // A 10-bit 1023 becomes 1023 >> 2 = 255.
    if (channel.bits >= 8) {
        return static_cast<std::uint8_t>(value >> (channel.bits - 8));
    }
    std::uint32_t scaled = 0;
    int filled = 0;
    // For a 5-bit 16 the rounds give 16, then 16 << 5 | 16 = 528 with 10 bits filled; 528 >> 2 =
    // 132. The largest value, 31, gives 1023 >> 2 = 255.
    while (filled < 8) {
        scaled = scaled << channel.bits | value;
        filled += channel.bits;
    }
    return static_cast<std::uint8_t>(scaled >> (filled - 8));
}

// What the headers say of the picture. While it is being filled, bitsAt is the end of what has
// been read so far, and at the end the start of the rows.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::array<Channel, 3> channels{};  // red, green, blue
    std::vector<Rgb> palette;
    std::size_t bitsAt = 0;
};

// Needs the whole header to be present, which ReadLayout has checked. The core form holds 16-bit
// unsigned sizes, so it cannot be top-down.
bool ReadSize(std::string_view dib, std::uint32_t headerSize, Layout& layout) {
    if (headerSize == kCoreHeaderSize) {
        layout.width = ReadU16(dib, 4);
        layout.height = ReadU16(dib, 6);
        layout.bitCount = ReadU16(dib, 10);
        return true;
    }
    const std::int32_t width = ReadI32(dib, 4);
    // Held in 64 bits because the smallest 32-bit height, -2147483648, has no positive counterpart
    // in 32 bits. A negative height marks rows stored from the top down.
    const std::int64_t height = ReadI32(dib, 8);
    if (width <= 0) {
        return false;
    }
    layout.width = static_cast<std::uint32_t>(width);
    layout.topDown = height < 0;
    layout.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
    layout.bitCount = ReadU16(dib, 14);
    return true;
}

bool ReadChannels(std::string_view dib, std::uint32_t headerSize, std::uint32_t compression,
                  Layout& layout) {
    // The masks stay zero for 1, 4, 8 and 24 bits, whose pixels PixelAt reads without channels.
    std::array<std::uint32_t, 3> masks{};
    if (compression == kBitFields) {
        if (layout.bitCount != 16 && layout.bitCount != 32) {
            return false;
        }
        // The 40-byte header is followed by the three masks; longer headers hold them.
        const std::size_t masksAt =
            headerSize >= kHeaderWithMasksSize ? kInfoHeaderSize : layout.bitsAt;
        if (masksAt + 12 > dib.size()) {
            return false;
        }
        masks = {ReadU32(dib, masksAt), ReadU32(dib, masksAt + 4), ReadU32(dib, masksAt + 8)};
        // Masks that follow the header push the colour table back by 12 bytes; masks inside it are
        // already counted in its size.
        if (headerSize < kHeaderWithMasksSize) {
            layout.bitsAt += 12;
        }
    } else if (compression != kUncompressed) {
        return false;
    } else if (layout.bitCount == 16) {
        // Uncompressed 16-bit pixels have 5 bits for each colour, and the top bit is ignored.
        masks = {0x7C00, 0x03E0, 0x001F};
    } else if (layout.bitCount == 32) {
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    for (std::size_t c = 0; c < 3; ++c) {
        layout.channels[c] = MakeChannel(masks[c]);
    }
    return true;
}

// The colour table: its length decides where the rows begin, even for depths that do not
// use it; only the first 2^depth entries can be indexed.
bool ReadPalette(std::string_view dib, std::uint32_t headerSize, Layout& layout) {
    const bool core = headerSize == kCoreHeaderSize;
    const std::size_t entrySize = core ? 3 : 4;
    // The core header has no such field, so its table length follows from the depth alone.
    const std::uint32_t colorsUsed = core ? 0 : ReadU32(dib, 32);
    std::uint32_t entries = std::min(colorsUsed, kMaxTableEntries);
    // Zero means a full table: 16 entries at 4 bits, 256 at 8 bits. Deeper pictures then have no
    // table.
    if (entries == 0 && layout.bitCount <= 8) {
        entries = 1u << layout.bitCount;
    }
    if (layout.bitsAt + std::size_t{entries} * entrySize > dib.size()) {
        return false;
    }
    if (layout.bitCount <= 8) {
        // A 4-bit picture with 20 four-byte entries keeps 16 of them, yet bitsAt moves past all 80
        // bytes.
        const std::uint32_t usable = std::min(entries, 1u << layout.bitCount);
        for (std::uint32_t i = 0; i < usable; ++i) {
            const std::size_t at = layout.bitsAt + i * entrySize;
            // Entries are stored blue, green, red; the fourth byte of the longer form is skipped.
            layout.palette.push_back({static_cast<std::uint8_t>(dib[at + 2]),
                                      static_cast<std::uint8_t>(dib[at + 1]),
                                      static_cast<std::uint8_t>(dib[at])});
        }
    }
    layout.bitsAt += std::size_t{entries} * entrySize;
    return true;
}

std::optional<Layout> ReadLayout(std::string_view dib) {
    if (dib.size() < 4) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = ReadU32(dib, 0);
    // Sizes between the two known forms are refused, and so is a header that runs past the data.
    // Later reads of header fields rely on this.
    if ((headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) ||
        headerSize > dib.size()) {
        return std::nullopt;
    }
    Layout layout;
    if (!ReadSize(dib, headerSize, layout)) {
        return std::nullopt;
    }
    // Bounds the memory DecodeDib will ask for. The product is taken in 64 bits so that it cannot
    // wrap, and nonzero height is needed for its height - 1.
    if (layout.width == 0 || layout.height == 0 || layout.width > kMaxDibSide ||
        layout.height > kMaxDibSide ||
        std::uint64_t{layout.width} * layout.height > kMaxDibPixels) {
        return std::nullopt;
    }
    constexpr std::array<std::uint16_t, 6> kDepths{1, 4, 8, 16, 24, 32};
    // Checked before ReadPalette shifts by the depth and before PixelAt, whose default case takes
    // whatever is left to be 16 or 32 bits.
    if (std::find(kDepths.begin(), kDepths.end(), layout.bitCount) == kDepths.end() ||
        (headerSize == kCoreHeaderSize && (layout.bitCount == 16 || layout.bitCount == 32))) {
        return std::nullopt;
    }
    layout.bitsAt = headerSize;
    const std::uint32_t compression =
        headerSize == kCoreHeaderSize ? kUncompressed : ReadU32(dib, 16);
    // The order matters: masks come before the colour table, and each call starts at the bitsAt
    // the one before it left.
    if (!ReadChannels(dib, headerSize, compression, layout) ||
        !ReadPalette(dib, headerSize, layout)) {
        return std::nullopt;
    }
    return layout;
}

// The row must hold at least rowBytes bytes, as cut by DecodeDib. Bytes are made unsigned before
// use, since a negative char would give a wrong index.
Rgb PixelAt(std::string_view row, std::uint32_t x, const Layout& layout) {
    std::uint32_t index = 0;
    switch (layout.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            index = static_cast<unsigned char>(row[x / 8]) >> (7 - x % 8) & 1;
            break;
        case 4:
            // Even columns are in the high four bits, odd ones in the low four.
            index = static_cast<unsigned char>(row[x / 2]) >> (x % 2 == 0 ? 4 : 0) & 0xF;
            break;
        case 8:
            index = static_cast<unsigned char>(row[x]);
            break;
        case 24:
            return {static_cast<std::uint8_t>(row[3 * x + 2]),
                    static_cast<std::uint8_t>(row[3 * x + 1]),
                    static_cast<std::uint8_t>(row[3 * x])};
        default: {
            const std::uint32_t pixel = layout.bitCount == 16 ? ReadU16(row, 2 * std::size_t{x})
                                                              : ReadU32(row, 4 * std::size_t{x});
            return {Extract(pixel, layout.channels[0]), Extract(pixel, layout.channels[1]),
                    Extract(pixel, layout.channels[2])};
        }
    }
    // A table may hold fewer colours than the depth can index.
    return index < layout.palette.size() ? layout.palette[index] : Rgb{};
}

}  // namespace

std::optional<RgbImage> DecodeDib(std::string_view dib) {
    const auto layout = ReadLayout(dib);
    if (!layout) {
        return std::nullopt;
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits use 15 bytes, and the stride is (120 + 31) /
    // 32 * 4 = 16.
    const std::size_t rowBytes = (std::size_t{layout->width} * layout->bitCount + 7) / 8;
    const std::size_t stride = (std::size_t{layout->width} * layout->bitCount + 31) / 32 * 4;
    // The last row need not carry its padding.
    if (layout->bitsAt + stride * (layout->height - 1) + rowBytes > dib.size()) {
        return std::nullopt;
    }
    RgbImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.pixels.resize(std::size_t{image.width} * image.height);
    for (std::uint32_t stored = 0; stored < image.height; ++stored) {
        const std::string_view row = dib.substr(layout->bitsAt + stored * stride, rowBytes);
        // The output runs from the top down, so a bottom-up picture of 10 rows puts its first
        // stored row at y = 9.
        const std::uint32_t y = layout->topDown ? stored : image.height - 1 - stored;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            image.pixels[std::size_t{y} * image.width + x] = PixelAt(row, x, *layout);
        }
    }
    return image;
}

}  // namespace velotrap
