#include "core/export/point_file_info.h"

namespace velotrap {

PointFileInfo MakePointFileInfo(const Category& category, std::string_view speedCaption,
                                std::string iconFile) {
    return {category.FileBaseName() + std::string(speedCaption),
            std::string(category.resourceName) + std::string(speedCaption), category.Caption(),
            std::move(iconFile)};
}

std::string PointDescription(const PoiPoint& point) {
    std::string description(point.comment);
    if (point.speed) {
        description += description.empty() ? "" : ", ";
        description += std::to_string(*point.speed) + " km/h";
    }
    return description;
}

}  // namespace velotrap
