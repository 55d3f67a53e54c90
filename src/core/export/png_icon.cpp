#include "core/export/png_icon.h"

#include "core/export/png_writer.h"
#include "core/io/atomic_output_file.h"
#include "core/resources/dib.h"
#include "core/resources/resource_library.h"
#include "core/text/strings.h"

namespace velotrap {

void SavePngIcon(const std::filesystem::path& library, const std::filesystem::path& folder,
                 const std::string& resourceName, const std::string& baseName) {
    auto icons = ResourceLibrary::Open(library);
    if (!icons) {
        return;
    }
    const auto dib = icons->Find(kBitmapResource, resourceName);
    if (!dib) {
        return;
    }
    const auto image = DecodeDib(*dib);
    if (!image) {
        return;
    }
    AtomicOutputFile out(folder / (LowerAscii(baseName) + ".png"));
    out.Write(EncodePng(*image, kIconBackground));
    out.Commit();
}

}  // namespace velotrap
