/*
 * Carries UTF-8 through std::u8string, the type by which std::filesystem::path knows the bytes to
 * be UTF-8 whatever the system's code page.
 */
#include "core/io/path_text.h"

namespace velotrap {

std::filesystem::path Utf8ToPath(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string_view FolderSeparators() {
    return std::filesystem::path::preferred_separator == '/' ? "/" : "/\\";
}

}  // namespace velotrap
