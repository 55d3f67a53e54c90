#pragma once

#include <QString>

#include "app/gui_text.h"
#include "core/desktop/window_text.h"

namespace velotrap::app {

inline const QString kApplicationTitle = FromUtf8(velotrap::kApplicationTitleUtf8);

}  // namespace velotrap::app
