#include "core/export/ov2_writer.h"

#include <cstdint>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

constexpr char kSimplePoiRecord = 2;
// The type byte, the length, two coordinates.
constexpr std::size_t kRecordHeaderSize = 1 + 3 * 4;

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
        if (static_cast<unsigned char>(c) >= 0x20) {
            name += c;
        }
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
