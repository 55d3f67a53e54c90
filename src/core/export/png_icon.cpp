/*
 * Turns one bitmap of the library into a PNG file, from the loader through the encoder to the
 * output file.
 */
#include "core/export/png_icon.h"

#include "core/export/icon_sound.h"
#include "core/export/png_writer.h"
#include "core/io/atomic_output_file.h"
#include "core/text/strings.h"

namespace velotrap {

void SavePngIcon(const std::filesystem::path& library, const std::filesystem::path& folder,
                 const std::string& resourceName, const std::string& baseName) {
    const auto image = LoadIconBitmap(library, resourceName);
    if (!image) {
        return;
    }
    AtomicOutputFile out(folder / (LowerAscii(baseName) + ".png"));
    out.Write(EncodePng(*image, kIconBackground));
    // Reached only when encoding and writing have succeeded: an Error from EncodePng leaves before
    // the commit.
    out.Commit();
}

}  // namespace velotrap
