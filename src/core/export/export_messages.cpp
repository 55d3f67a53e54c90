#include "core/export/export_messages.h"

namespace velotrap {

std::string LeftOutMessage(std::size_t leftOut) {
    return std::to_string(leftOut) + " cameras left out: coordinates out of range";
}

}  // namespace velotrap
