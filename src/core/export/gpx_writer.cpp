#include "core/export/gpx_writer.h"

#include <algorithm>

#include "core/export/xml_text.h"

namespace velotrap {

void BeginGpx(std::string& out, const PointFileInfo& info) {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Velotrap\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<metadata><name>";
    AppendXmlText(out, info.title);
    out += "</name></metadata>\n";
}

std::string GpxPointTail(const PointFileInfo& info) {
    std::string tail = "</desc><sym>";
    AppendXmlText(tail, info.symbol);
    tail += "</sym><type>";
    AppendXmlText(tail, info.type);
    tail += "</type></wpt>\n";
    return tail;
}

void AppendGpxPoint(std::string& out, std::string_view tail, const PoiPoint& point) {
    constexpr std::string_view kOpen = "<wpt lat=\"";
    constexpr std::string_view kLongitude = "\" lon=\"";
    constexpr std::string_view kName = "\"><name>";
    constexpr std::string_view kDescription = "</name><desc>";
    // GPX takes longitudes from -180 up to but not including 180: the meridian 180 is -180.
    const std::string_view longitude =
        point.longitude.hundredThousandths == kLongitudeLimit * 100000 ? "-180"
                                                                       : point.longitude.text;
    // The point is written in place, in room made once for its longest form.
    const std::size_t size = out.size();
    out.resize(size + kOpen.size() + point.latitude.text.size() + kLongitude.size() +
               longitude.size() + kName.size() + MaxXmlTextLength(point.name) +
               kDescription.size() + MaxXmlDescriptionLength(point) + tail.size());
    char* at = out.data() + size;
    at = std::copy(kOpen.begin(), kOpen.end(), at);
    at = std::copy(point.latitude.text.begin(), point.latitude.text.end(), at);
    at = std::copy(kLongitude.begin(), kLongitude.end(), at);
    at = std::copy(longitude.begin(), longitude.end(), at);
    at = std::copy(kName.begin(), kName.end(), at);
    at = WriteXmlText(at, point.name);
    at = std::copy(kDescription.begin(), kDescription.end(), at);
    at = WriteXmlDescription(at, point);
    at = std::copy(tail.begin(), tail.end(), at);
    out.resize(static_cast<std::size_t>(at - out.data()));
}

void EndGpx(std::string& out) {
    out += "</gpx>\n";
}

namespace {

class GpxWriter final : public PointWriter {
public:
    explicit GpxWriter(const PointFileInfo& info) : info_(info), tail_(GpxPointTail(info)) {}
    void Begin(std::string& out) override { BeginGpx(out, info_); }
    bool Append(std::string& out, const CameraRecord& camera) override {
        const auto point = PointOf(camera);
        if (point) {
            AppendGpxPoint(out, tail_, *point);
        }
        return point.has_value();
    }
    void End(std::string& out) override { EndGpx(out); }

private:
    PointFileInfo info_;
    std::string tail_;
};

}  // namespace

std::unique_ptr<PointWriter> MakeGpxWriter(const PointFileInfo& info) {
    return std::make_unique<GpxWriter>(info);
}

}  // namespace velotrap
