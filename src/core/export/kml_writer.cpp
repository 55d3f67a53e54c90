/*
 * Renders cameras as KML placemarks inside one document. Begin writes the title and, where the
 * file has an icon, a shared style; each placemark then refers to that style by its id. The markup
 * between description and coordinates is the same for the whole file, so it is built once in the
 * constructor.
 */
#include "core/export/kml_writer.h"

#include "core/export/xml_text.h"

namespace velotrap {
namespace {

// Used for both the definition in Begin and the "#camera" reference in each placemark, which have
// to agree.
constexpr std::string_view kStyleId = "camera";
constexpr std::string_view kOpen = "<Placemark><name>";
constexpr std::string_view kDescription = "</name><description>";
constexpr std::string_view kClose = "</coordinates></Point></Placemark>\n";

// What follows every description of a file: the style where the file has an icon, and what
// opens the coordinates.
std::string AfterDescription(const PointFileInfo& info) {
    std::string text = "</description>";
    // The same test as in Begin: without an icon no style is defined, so none may be referred to.
    if (!info.iconFile.empty()) {
        text += "<styleUrl>#";
        text += kStyleId;
        text += "</styleUrl>";
    }
    text += "<Point><coordinates>";
    return text;
}

class KmlWriter final : public PointFormatWriter {
public:
    explicit KmlWriter(const PointFileInfo& info)
        : info_(info), afterDescription_(AfterDescription(info)) {}

    void Begin(std::string& out) override {
        out +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
            "<Document><name>";
        AppendXmlText(out, info_.title);
        out += "</name>\n";
        if (!info_.iconFile.empty()) {
            out += "<Style id=\"";
            out += kStyleId;
            out += "\"><IconStyle><Icon><href>";
            AppendXmlText(out, info_.iconFile);
            out += "</href></Icon></IconStyle></Style>\n";
        }
    }

    std::size_t MaxPointLength(const PoiPoint& point) const override {
        // The sum of what WritePoint copies, where the 1 is the comma between the coordinates.
        // WritePoint does not check for room, so a change there needs the same change here.
        return kOpen.size() + MaxXmlNameAndDescriptionLength(point, kDescription) +
               afterDescription_.size() + point.longitude.text.size() + 1 +
               point.latitude.text.size() + kClose.size();
    }

    char* WritePoint(char* out, const PoiPoint& point) const override {
        out = CopyMarkup(out, kOpen);
        out = WriteXmlNameAndDescription(out, point, kDescription);
        out = CopyMarkup(out, afterDescription_);
        // KML puts longitude before latitude, the reverse of the attributes in the GPX writer:
        // latitude 52.5 and longitude 13.4 become "13.4,52.5".
        out = CopyMarkup(out, point.longitude.text);
        *out++ = ',';
        out = CopyMarkup(out, point.latitude.text);
        return CopyMarkup(out, kClose);
    }

    void End(std::string& out) override { out += "</Document>\n</kml>\n"; }

private:
    PointFileInfo info_;
    std::string afterDescription_;
};

}  // namespace

std::unique_ptr<PointWriter> MakeKmlWriter(const PointFileInfo& info) {
    return std::make_unique<KmlWriter>(info);
}

}  // namespace velotrap
