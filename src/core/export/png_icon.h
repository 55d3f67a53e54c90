#pragma once

#include <filesystem>
#include <string>

#include "core/resources/rgb_image.h"

namespace velotrap {

// The colour that the icons' artwork leaves transparent.
inline constexpr Rgb kIconBackground{255, 0, 255};

// Writes `folder` + lower-cased `baseName` + ".png": the bitmap `resourceName` of the library
// with its magenta background transparent, for the readers of GPX and KML files. A library that
// cannot be opened, a bitmap it lacks or cannot be decoded: no file, no error.
void SavePngIcon(const std::filesystem::path& library, const std::filesystem::path& folder,
                 const std::string& resourceName, const std::string& baseName);

}  // namespace velotrap
