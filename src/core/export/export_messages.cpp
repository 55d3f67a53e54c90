/*
 * Words the count of left-out cameras, singular for exactly 1, so 0 reads "0 cameras".
 */
#include "core/export/export_messages.h"

namespace velotrap {

std::string LeftOutMessage(std::size_t leftOut) {
    return std::to_string(leftOut) + (leftOut == 1 ? " camera" : " cameras") +
           " left out: bad or out-of-range coordinates";
}

}  // namespace velotrap
