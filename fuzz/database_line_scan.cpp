// Cuts arbitrary bytes into database lines with the scan of many lines at once and with the
// line cursor and the cut of one line at a time: both must give the same lines, cut the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/database/database_line_scan.h"
#include "core/database/line_rules.h"
#include "core/text/text_list_file.h"

namespace {

bool Same(std::string_view a, std::string_view b) {
    return a.data() == b.data() && a.size() == b.size();
}

bool SameCut(const velotrap::CutLine& a, const velotrap::CutLine& b) {
    if (!Same(a.record, b.record) || !Same(a.comment, b.comment) || a.fieldCount != b.fieldCount ||
        a.nameLength != b.nameLength) {
        return false;
    }
    for (std::size_t i = 0; i < a.fieldCount; ++i) {
        if (!Same(a.fields[i], b.fields[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velotrap;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DatabaseLineScan scan(bytes);
    TextLineCursor cursor(bytes);
    std::string_view scanned;
    std::string_view expected;
    for (;;) {
        const bool more = scan.Next(scanned);
        if (more != cursor.Next(expected)) {
            std::abort();
        }
        if (!more) {
            return 0;
        }
        CutLine scannedCut;
        CutLine expectedCut;
        const bool cut = scan.Cut(scannedCut);
        if (!Same(scanned, expected) || cut != CutDatabaseLine(expected, expectedCut) ||
            (cut && !SameCut(scannedCut, expectedCut))) {
            std::abort();
        }
    }
}
