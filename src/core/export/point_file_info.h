#pragma once

#include <string>
#include <string_view>

#include "core/database/categories.h"

namespace velotrap {

// What a GPX, KML or OV2 file says about itself and its points besides the points' own fields.
struct PointFileInfo {
    std::string title;     // the file's base name: "radar", "skorostnoy_rezhim60"
    std::string symbol;    // the category's resource name, with the speed for zones: "Speed60"
    std::string type;      // the category's caption, code page 1251
    std::string iconFile;  // the picture beside the file that the points show; empty for none
};

// The file of a category, or of one speed caption of the speed-limit zones.
PointFileInfo MakePointFileInfo(const Category& category, std::string_view speedCaption,
                                std::string iconFile);

}  // namespace velotrap
