/*
 * Joins the speed caption to both the file's base name and the resource name, while the type stays
 * the category's caption alone.
 */
#include "core/export/point_file_info.h"

namespace velotrap {

PointFileInfo MakePointFileInfo(const Category& category, std::string_view speedCaption,
                                std::string iconFile) {
    return {category.FileBaseName() + std::string(speedCaption),
            std::string(category.resourceName) + std::string(speedCaption), category.Caption(),
            std::move(iconFile)};
}

}  // namespace velotrap
