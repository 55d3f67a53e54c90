#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/resources/library_names.h"
#include "core/resources/rgb_image.h"

namespace velotrap {

// The bitmap `resourceName` of the library, decoded; nothing when the library cannot be opened
// or lacks the bitmap or cannot decode it. The library is open for this call only.
std::optional<RgbImage> LoadIconBitmap(const std::filesystem::path& library,
                                       const std::string& resourceName);

// Writes `folder` + lower-cased `baseName` + ".bmp": the bitmap `resourceName` of the
// library, each pixel turned into the nearest colour of the halftone palette, as an 8-bit BMP.
// A library that cannot be opened, a bitmap it lacks or cannot be decoded: no file, no error.
// The library is open for this call only.
void SaveIcon(const std::filesystem::path& library, const std::filesystem::path& folder,
              const std::string& resourceName, const std::string& baseName);

// Writes `folder` + lower-cased `baseName` + ".wav": the bytes of the raw-data resource
// `resourceName`, unchanged. A library that cannot be opened: no file, no error. A resource it
// lacks: Error "Resource <name> not found", and no file. The library is open for this call
// only.
void SaveSound(const std::filesystem::path& library, const std::filesystem::path& folder,
               const std::string& resourceName, const std::string& baseName);

}  // namespace velotrap
