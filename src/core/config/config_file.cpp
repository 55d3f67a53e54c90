/*
 * Builds a Settings value from config.ini: the file is parsed once, and the reader is then asked
 * for each setting with its fallback.
 */
#include "core/config/config_file.h"

#include "core/config/profile_file.h"
#include "core/config/protected_password.h"

namespace velotrap {

std::filesystem::path ConfigFilePath(const std::filesystem::path& configFolder) {
    return configFolder / kConfigFileName;
}

Settings ReadSettings(const std::filesystem::path& configFolder,
                      const std::filesystem::path& keyFile) {
    const ProfileReader profile(ConfigFilePath(configFolder));
    Settings config;
    config.useProxy = profile.ReadFlag(kCommonSection, kUseProxyKey, false);
    config.checkAtStartup = profile.ReadFlag(kCommonSection, kCheckUpdateKey, true);
    // With useproxy off, the proxy fields keep the defaults of Settings, and the key file is not
    // opened because UnprotectPassword is not called.
    if (config.useProxy) {
        config.proxy.basicAuthentication = true;
        config.proxy.host = profile.ReadString(kInternetSection, kProxyHostKey, "");
        config.proxy.port = profile.ReadInteger(kInternetSection, kProxyPortKey, kDefaultProxyPort);
        config.proxy.userName = profile.ReadString(kInternetSection, kProxyUserKey, "");
        config.proxy.password =
            UnprotectPassword(profile.ReadString(kInternetSection, kProxyPasswordKey, ""), keyFile);
    }
    // An empty updateurl counts like a missing one, so the value that Settings starts with stays.
    if (auto url = profile.ReadString(kInternetSection, kUpdateUrlKey, ""); !url.empty()) {
        config.updateUrl = std::move(url);
    }
    return config;
}

}  // namespace velotrap
