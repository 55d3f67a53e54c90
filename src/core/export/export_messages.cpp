#include "core/export/export_messages.h"

#include "core/export/csv_export.h"
#include "core/text/strings.h"

namespace velotrap {

std::string FilesCreatedMessage(PoiFormat format) {
    if (format == PoiFormat::Csv) {
        return std::string(kFilesCreatedMessage);
    }
    return "Files created in folder " + UpperAscii(FormatName(format)) + "!";
}

std::string LeftOutMessage(std::size_t leftOut) {
    return std::to_string(leftOut) + " cameras left out: coordinates out of range";
}

std::filesystem::path FormatFolder(const std::filesystem::path& dataFolder, PoiFormat format) {
    return dataFolder / std::string(FormatName(format)) / "";
}

}  // namespace velotrap
