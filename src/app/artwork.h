#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <array>

#include "core/database/categories.h"

namespace velotrap::app {

// The size of the category icons in the summary and of the pictures on the glyph buttons.
inline constexpr QSize kIconSize(18, 18);

// A picture of assets/ ("icons/radar.svg", "buttons/tick.svg") drawn at `size` on a
// transparent background.
QIcon ArtworkIcon(const QString& name, QSize size = kIconSize);

// ImageList1: image i is the icon of category i, named after its resource name.
std::array<QIcon, kCategoryCount> CategoryIcons();

}  // namespace velotrap::app
