#include "core/export/ov2_writer.h"

#include <cstdint>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

constexpr char kSimplePoiRecord = 2;
// The type byte, the length, two coordinates.
constexpr std::size_t kRecordHeaderSize = 1 + 3 * 4;
// Readers refuse a whole file over one very long name; real names are far shorter.
constexpr std::size_t kMaxNameBytes = 255;

void PutI32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xFF);
    }
}

}  // namespace

void AppendOv2Point(std::string& out, const PoiPoint& point) {
    std::string name;
    for (const char c : Cp1251ToUtf8(point.name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            name += c;
        }
    }
    if (name.size() > kMaxNameBytes) {
        // Cut before the character that the limit would split: back over its continuation bytes.
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    out += kSimplePoiRecord;
    PutI32(out, static_cast<std::int32_t>(kRecordHeaderSize + name.size() + 1));
    PutI32(out, point.longitude.hundredThousandths);
    PutI32(out, point.latitude.hundredThousandths);
    out += name;
    out += '\0';
}

namespace {

class Ov2Writer final : public PointWriter {
public:
    void Begin(std::string&) override {}
    bool Append(std::string& out, const CameraRecord& camera) override {
        const auto point = PointOf(camera);
        if (point) {
            AppendOv2Point(out, *point);
        }
        return point.has_value();
    }
    void End(std::string&) override {}
};

}  // namespace

std::unique_ptr<PointWriter> MakeOv2Writer(const PointFileInfo&) {
    return std::make_unique<Ov2Writer>();
}

}  // namespace velotrap
