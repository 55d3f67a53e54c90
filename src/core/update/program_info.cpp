/*
 * Puts together this program's own name, version and update address. An empty configured address
 * counts as none, and the name and address are cut to their maximum lengths, shorter ones staying
 * whole.
 */
#include "core/update/program_info.h"

namespace velotrap {

std::string UpdateListUrl(const std::optional<std::string>& configuredUrl) {
    const std::string_view url = configuredUrl && !configuredUrl->empty()
                                     ? std::string_view(*configuredUrl)
                                     : kDefaultUpdateListUrl;
    return std::string(url.substr(0, kProgramUrlMaxLength));
}

ProgramInfo MakeLocalInfo(const VersionPair& version,
                          const std::optional<std::string>& configuredUrl) {
    return {std::string(kProgramName.substr(0, kProgramNameMaxLength)), version,
            UpdateListUrl(configuredUrl)};
}

}  // namespace velotrap
