#include "core/export/ov2_writer.h"

#include <cstdint>

#include "core/export/byte_forms.h"
#include "core/text/cp1251.h"

namespace velotrap {
namespace {

constexpr char kSimplePoiRecord = 2;
// The type byte, the length, two coordinates.
constexpr std::size_t kRecordHeaderSize = 1 + 3 * 4;
// Readers refuse a whole file over one very long name; real names are far shorter.
constexpr std::size_t kMaxNameBytes = 255;

// What a byte of a name becomes: its rendering in UTF-8 without controls.
ByteFormTable MakeNameForms(PointText text) {
    return MakeByteForms(text, [](const std::string& rendering) {
        std::string form;
        for (const char c : Cp1251ToUtf8(rendering)) {
            const auto unit = static_cast<unsigned char>(c);
            if (unit >= 0x20 && unit != 0x7F) {
                form += c;
            }
        }
        return form;
    });
}

char* PutI32(char* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        *out++ = static_cast<char>((bits >> shift) & 0xFF);
    }
    return out;
}

class Ov2Writer final : public PointFormatWriter {
public:
    void Begin(std::string&) override {}

    // A byte's form is at most four bytes (a transliteration), and a whole form is copied.
    std::size_t MaxPointLength(const PoiPoint& point) const override {
        return kRecordHeaderSize + 4 * point.name.size() + sizeof(ByteForm) + 1;
    }

    char* WritePoint(char* out, const PoiPoint& point) const override {
        const ByteFormTable& forms = ByteForms<&MakeNameForms>(point.text);
        char* const name = out + kRecordHeaderSize;
        auto size = static_cast<std::size_t>(
            WriteByteForms(forms, name, point.name.data(), point.name.size()) - name);
        if (size > kMaxNameBytes) {
            // Cut before the character that the limit would split: back over its continuation
            // bytes.
            size = kMaxNameBytes;
            while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) {
                --size;
            }
        }
        out[0] = kSimplePoiRecord;
        PutI32(out + 1, static_cast<std::int32_t>(kRecordHeaderSize + size + 1));
        PutI32(out + 5, point.longitude.hundredThousandths);
        PutI32(out + 9, point.latitude.hundredThousandths);
        name[size] = '\0';
        return name + size + 1;
    }

    void End(std::string&) override {}
};

}  // namespace

std::unique_ptr<PointWriter> MakeOv2Writer(const PointFileInfo&) {
    return std::make_unique<Ov2Writer>();
}

}  // namespace velotrap
