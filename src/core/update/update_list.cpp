#include "core/update/update_list.h"

#include <cstdint>

#include "core/text/strings.h"

namespace velotrap {
namespace {

// Position of the first occurrence counted from 1, 0 when absent; an empty marker is never
// found.
std::size_t Position(std::string_view text, std::string_view marker) {
    if (marker.empty()) {
        return 0;
    }
    const auto found = text.find(marker);
    return found == std::string_view::npos ? 0 : found + 1;
}

}  // namespace

std::string TextBetween(std::string_view text, std::string_view opening, std::string_view closing) {
    const auto start = static_cast<std::uint16_t>(Position(text, opening) + opening.size());
    const auto end = static_cast<std::uint16_t>(Position(text, closing));
    const int length = int{end} - int{start};
    const std::size_t first = start < 1 ? 1 : start;
    if (text.empty() || first > text.size() || length <= 0) {
        return {};
    }
    return std::string(text.substr(first - 1, static_cast<std::size_t>(length)));
}

bool FindUpdateInfo(std::string_view list, const ProgramInfo& local, ProgramInfo& remote) {
    const std::string name = LowerAscii(local.Name);
    const std::string block = TextBetween(list, "[" + name + "]", "[/" + name + "]");
    if (block.empty()) {
        return false;
    }
    // A block without a version text offers 0.0.0.0, which is never newer than this program.
    VersionPair offered;
    ParseVersion(TextBetween(block, "<ver>", "</ver>"), offered);
    remote.Version = offered;
    remote.Url = TextBetween(block, "<url>", "</url>").substr(0, kProgramUrlMaxLength);
    return true;
}

}  // namespace velotrap
