#include "core/export/kml_writer.h"

#include "core/export/xml_text.h"

namespace velotrap {
namespace {

constexpr std::string_view kStyleId = "camera";

}  // namespace

void BeginKml(std::string& out, const PointFileInfo& info) {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
        "<Document><name>";
    AppendXmlText(out, info.title);
    out += "</name>\n";
    if (!info.iconFile.empty()) {
        out += "<Style id=\"";
        out += kStyleId;
        out += "\"><IconStyle><Icon><href>";
        AppendXmlText(out, info.iconFile);
        out += "</href></Icon></IconStyle></Style>\n";
    }
}

void AppendKmlPoint(std::string& out, const PointFileInfo& info, const PoiPoint& point) {
    out += "<Placemark><name>";
    AppendXmlText(out, point.name);
    out += "</name><description>";
    AppendXmlDescription(out, point);
    out += "</description>";
    if (!info.iconFile.empty()) {
        out += "<styleUrl>#";
        out += kStyleId;
        out += "</styleUrl>";
    }
    out += "<Point><coordinates>";
    out += point.longitude.text;
    out += ',';
    out += point.latitude.text;
    out += "</coordinates></Point></Placemark>\n";
}

void EndKml(std::string& out) {
    out += "</Document>\n</kml>\n";
}

namespace {

class KmlWriter final : public PointWriter {
public:
    explicit KmlWriter(const PointFileInfo& info) : info_(info) {}
    void Begin(std::string& out) override { BeginKml(out, info_); }
    bool Append(std::string& out, const CameraRecord& camera) override {
        const auto point = PointOf(camera);
        if (point) {
            AppendKmlPoint(out, info_, *point);
        }
        return point.has_value();
    }
    void End(std::string& out) override { EndKml(out); }

private:
    PointFileInfo info_;
};

}  // namespace

std::unique_ptr<PointWriter> MakeKmlWriter(const PointFileInfo& info) {
    return std::make_unique<KmlWriter>(info);
}

}  // namespace velotrap
