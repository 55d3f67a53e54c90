/*
 * Carries settings between config.ini and the dialog's form. Loading goes through ReadSettings, so
 * the password arrives opened and the port becomes text. Saving hands EditProfileFile one callback
 * that makes its changes in memory; the order inside it decides what is kept when a step raises
 * Error.
 */
#include "core/config/connection_form.h"

#include "core/config/config_file.h"
#include "core/config/profile_file.h"
#include "core/config/protected_password.h"
#include "core/text/integer_text.h"

namespace velotrap {

ConnectionForm LoadConnectionForm(const std::filesystem::path& configFolder,
                                  const std::filesystem::path& keyFile) {
    const Settings config = ReadSettings(configFolder, keyFile);
    ConnectionForm form;
    form.useProxy = config.useProxy;
    form.checkAtStartup = config.checkAtStartup;
    if (config.useProxy) {
        form.proxyHost = config.proxy.host;
        form.proxyPort = std::to_string(config.proxy.port);
        form.proxyUser = config.proxy.userName;
        form.proxyPassword = config.proxy.password;
    }
    return form;
}

void SaveConnectionForm(const std::filesystem::path& configFolder, const ConnectionForm& form,
                        const std::filesystem::path& keyFile) {
    EditProfileFile(ConfigFilePath(configFolder), [&](ProfileText& text) {
        text.Set(kCommonSection, kCheckUpdateKey, form.checkAtStartup ? "1" : "0");
        text.Set(kCommonSection, kUseProxyKey, form.useProxy ? "1" : "0");
        if (form.useProxy) {
            text.Set(kInternetSection, kProxyHostKey, form.proxyHost);
            // The port is parsed before Set is called, so after a bad one the old port, username
            // and pass stay in the file beside the new host.
            text.Set(kInternetSection, kProxyPortKey, std::to_string(ParseInteger(form.proxyPort)));
            text.Set(kInternetSection, kProxyUserKey, form.proxyUser);
            // An empty password gives an empty pass and makes no key file.
            text.Set(kInternetSection, kProxyPasswordKey,
                     ProtectPassword(form.proxyPassword, keyFile));
        } else {
            text.Set(kInternetSection, kProxyHostKey, "");
            text.Set(kInternetSection, kProxyPortKey, std::to_string(kDefaultProxyPort));
            text.Set(kInternetSection, kProxyUserKey, "");
            text.Set(kInternetSection, kProxyPasswordKey, "");
        }
    });
}

}  // namespace velotrap
