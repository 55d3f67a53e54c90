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

void AppendGpxPoint(std::string& out, const PointFileInfo& info, const PoiPoint& point) {
    out += "<wpt lat=\"";
    out += point.latitude.text;
    out += "\" lon=\"";
    out += point.longitude.text;
    out += "\"><name>";
    AppendXmlText(out, point.name);
    out += "</name><desc>";
    AppendXmlDescription(out, point);
    out += "</desc><sym>";
    AppendXmlText(out, info.symbol);
    out += "</sym><type>";
    AppendXmlText(out, info.type);
    out += "</type></wpt>\n";
}

void EndGpx(std::string& out) {
    out += "</gpx>\n";
}

}  // namespace velotrap
