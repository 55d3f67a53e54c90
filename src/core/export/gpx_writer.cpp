#include "core/export/gpx_writer.h"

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
    out += "<wpt lat=\"";
    out += point.latitude.text;
    out += "\" lon=\"";
    // GPX takes longitudes from -180 up to but not including 180: the meridian 180 is -180.
    out += point.longitude.hundredThousandths == kLongitudeLimit * 100000 ? "-180"
                                                                          : point.longitude.text;
    out += "\"><name>";
    AppendXmlText(out, point.name);
    out += "</name><desc>";
    AppendXmlDescription(out, point);
    out += tail;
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
