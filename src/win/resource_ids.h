#pragma once

// Resource identifiers shared by the resource script and the code.
#define VELOTRAP_ICON_APPLICATION 1
#define VELOTRAP_ICON_TICK 2
#define VELOTRAP_ICON_CONNECTION 3
// The category icons follow in category order: VELOTRAP_ICON_CATEGORY + index.
#define VELOTRAP_ICON_CATEGORY 100
