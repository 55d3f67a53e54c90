/*
 * Renders cameras as GPX waypoints. Begin writes the header and the title, WritePoint one line per
 * camera, and End the closing tag. Text that is the same for each point of a file is escaped once
 * in the constructor and copied from then on.
 */
#include "core/export/gpx_writer.h"

#include <algorithm>

#include "core/export/xml_text.h"

namespace velotrap {
namespace {

constexpr std::string_view kOpen = "<wpt lat=\"";
constexpr std::string_view kLongitude = "\" lon=\"";
constexpr std::string_view kName = "\"><name>";
// Passed to both the length helper and the writing helper, so the bound and the output count the
// same markup.
constexpr std::string_view kDescription = "</name><desc>";

// What ends every "wpt" of a file ("sym", "type"), rendered once for all its points.
std::string PointTail(const PointFileInfo& info) {
    // Symbol and type go through AppendXmlText because they may hold characters that XML reserves.
    std::string tail = "</desc><sym>";
    AppendXmlText(tail, info.symbol);
    tail += "</sym><type>";
    AppendXmlText(tail, info.type);
    tail += "</type></wpt>\n";
    return tail;
}

class GpxWriter final : public PointFormatWriter {
public:
    explicit GpxWriter(const PointFileInfo& info) : info_(info), tail_(PointTail(info)) {}

    void Begin(std::string& out) override {
        out +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"Velotrap\" "
            "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<metadata><name>";
        AppendXmlText(out, info_.title);
        out += "</name></metadata>\n";
    }

    std::size_t MaxPointLength(const PoiPoint& point) const override {
        // An upper bound that has to cover each piece WritePoint copies. The 4 is the length of
        // "-180": a longitude given as "180" has 3 characters but is written with 4.
        return kOpen.size() + point.latitude.text.size() + kLongitude.size() +
               std::max<std::size_t>(point.longitude.text.size(), 4) + kName.size() +
               MaxXmlNameAndDescriptionLength(point, kDescription) + tail_.size();
    }

    // Writes through a bare pointer with no bounds check, so `out` needs room for
    // MaxPointLength(point) bytes. Returns the position after the last byte written. Any markup
    // added here must be added to MaxPointLength too.
    char* WritePoint(char* out, const PoiPoint& point) const override {
        // GPX takes longitudes from -180 up to but not including 180: the meridian 180 is -180.
        const std::string_view longitude =
            point.longitude.hundredThousandths == kLongitudeLimit * 100000 ? "-180"
                                                                           : point.longitude.text;
        out = CopyMarkup(out, kOpen);
        out = CopyMarkup(out, point.latitude.text);
        out = CopyMarkup(out, kLongitude);
        out = CopyMarkup(out, longitude);
        out = CopyMarkup(out, kName);
        out = WriteXmlNameAndDescription(out, point, kDescription);
        return CopyMarkup(out, tail_);
    }

    void End(std::string& out) override { out += "</gpx>\n"; }

private:
    PointFileInfo info_;
    std::string tail_;
};

}  // namespace

std::unique_ptr<PointWriter> MakeGpxWriter(const PointFileInfo& info) {
    return std::make_unique<GpxWriter>(info);
}

}  // namespace velotrap
