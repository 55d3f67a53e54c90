#pragma once

#include <cstddef>
#include <string>

namespace velotrap {

// The closing line of an export that left cameras out of a GPX, KML or OV2 file:
// "N cameras left out: bad or out-of-range coordinates" ("1 camera ..." for one).
std::string LeftOutMessage(std::size_t leftOut);

}  // namespace velotrap
