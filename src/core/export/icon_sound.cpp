/*
 * Copies single icons and sounds out of resource libraries into files beside the exported points.
 * Icons are decoded and encoded again as halftone BMP, while sounds are written byte for byte. The
 * two differ on a missing resource: an icon is skipped silently, a sound raises an Error.
 */
#include "core/export/icon_sound.h"

#include "core/error.h"
#include "core/io/atomic_output_file.h"
#include "core/resources/dib.h"
#include "core/resources/halftone_bmp.h"
#include "core/resources/resource_library.h"
#include "core/text/strings.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view bytes) {
    // If the program is ended part-way, a temporary file can stay behind; DeleteExportFiles in the
    // output folder code recognises it by name.
    AtomicOutputFile out(path);
    out.Write(bytes);
    out.Commit();
}

}  // namespace

std::optional<RgbImage> LoadIconBitmap(const fs::path& library, const std::string& resourceName) {
    auto icons = ResourceLibrary::Open(library);
    if (!icons) {
        return std::nullopt;
    }
    const auto dib = icons->Find(kBitmapResource, resourceName);
    // A missing bitmap and an undecodable one both end as an empty result, so SaveIcon needs a
    // single test.
    return dib ? DecodeDib(*dib) : std::nullopt;
}

void SaveIcon(const fs::path& library, const fs::path& folder, const std::string& resourceName,
              const std::string& baseName) {
    const auto image = LoadIconBitmap(library, resourceName);
    if (!image) {
        return;
    }
    WriteFile(folder / (LowerAscii(baseName) + ".bmp"), EncodeHalftoneBmp(*image));
}

void SaveSound(const fs::path& library, const fs::path& folder, const std::string& resourceName,
               const std::string& baseName) {
    auto sounds = ResourceLibrary::Open(library);
    if (!sounds) {
        return;
    }
    const auto bytes = sounds->Find(kRawDataResource, resourceName);
    // Checked before WriteFile, so a missing sound creates no file.
    if (!bytes) {
        throw Error("Resource " + resourceName + " not found");
    }
    WriteFile(folder / (LowerAscii(baseName) + ".wav"), *bytes);
}

}  // namespace velotrap
