#pragma once

#include <cstddef>
#include <string>

namespace velotrap {

// The closing line of an export that left cameras out of a GPX, KML or OV2 file:
// "N cameras left out: coordinates out of range".
std::string LeftOutMessage(std::size_t leftOut);

}  // namespace velotrap
