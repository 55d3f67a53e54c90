/*
 * Writes cameras as CSV text: the stored line plus CR LF, with no header or footer, and every
 * camera reported as written.
 */
#include "core/export/csv_writer.h"

namespace velotrap {
namespace {

class CsvWriter final : public PointWriter {
public:
    void Begin(std::string&) override {}
    bool Append(std::string& out, const CameraRecord& camera) override {
        out += camera.line;
        out += "\r\n";
        return true;
    }
    void End(std::string&) override {}
};

}  // namespace

std::unique_ptr<PointWriter> MakeCsvWriter(const PointFileInfo&) {
    return std::make_unique<CsvWriter>();
}

}  // namespace velotrap
