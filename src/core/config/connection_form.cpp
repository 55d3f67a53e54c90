#include "core/config/connection_form.h"

#include "core/config/config_file.h"
#include "core/config/profile_file.h"
#include "core/config/protected_password.h"
#include "core/text/integer_text.h"

namespace velotrap {

ConnectionForm LoadConnectionForm(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& keyFile) {
    const Configuration config = ReadConfiguration(programFolder, keyFile);
    ConnectionForm form;
    form.useProxy = config.useProxy;
    form.checkUpdate = config.checkUpdate;
    if (config.useProxy) {
        form.proxyHost = config.proxy.host;
        form.proxyPort = std::to_string(config.proxy.port);
        form.proxyUser = config.proxy.userName;
        form.proxyPassword = config.proxy.password;
    }
    return form;
}

void SaveConnectionForm(const std::filesystem::path& programFolder, const ConnectionForm& form,
                        const std::filesystem::path& keyFile) {
    const auto file = ConfigFilePath(programFolder);
    WriteProfileString(file, kCommonSection, kCheckUpdateKey, form.checkUpdate ? "1" : "0");
    WriteProfileString(file, kCommonSection, kUseProxyKey, form.useProxy ? "1" : "0");
    if (form.useProxy) {
        WriteProfileString(file, kInternetSection, kProxyHostKey, form.proxyHost);
        WriteProfileString(file, kInternetSection, kProxyPortKey,
                           std::to_string(ParseInteger(form.proxyPort)));
        WriteProfileString(file, kInternetSection, kProxyUserKey, form.proxyUser);
        WriteProfileString(file, kInternetSection, kProxyPasswordKey,
                           ProtectPassword(form.proxyPassword, keyFile));
    } else {
        WriteProfileString(file, kInternetSection, kProxyHostKey, "");
        WriteProfileString(file, kInternetSection, kProxyPortKey,
                           std::to_string(kDefaultProxyPort));
        WriteProfileString(file, kInternetSection, kProxyUserKey, "");
        WriteProfileString(file, kInternetSection, kProxyPasswordKey, "");
    }
}

}  // namespace velotrap
