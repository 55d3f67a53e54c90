#pragma once

#include <filesystem>
#include <functional>

#include "core/config/config_file.h"
#include "core/update/http_client.h"
#include "core/update/program_info.h"
#include "core/update/update_check.h"
#include "core/update/version.h"

namespace velotrap {

// Reads the settings of config.ini in a folder, opening a protected password with the key in a
// key file.
using ConfigurationReader = std::function<Configuration(const std::filesystem::path& configFolder,
                                                        const std::filesystem::path& keyFile)>;

// The settings and the update check of the program: what config.ini said last, the HTTP client
// that the proxy settings apply to, this program's record (name, own version, the update
// list's address) and what the update list offered. A front end owns one beside its working
// state.
class UpdateChecker {
public:
    // `configFolder` holds config.ini, `archiveFolder` receives the downloaded archive (the
    // program's folder for both, or the user's folders of an installed program); `keyFile` is
    // the user's key for the proxy password.
    UpdateChecker(std::filesystem::path configFolder, std::filesystem::path archiveFolder,
                  std::filesystem::path keyFile, ConfigurationReader reader = ReadConfiguration);

    // This program's record: its name, `ownVersion`, and the update list's address that the
    // settings name (the built-in one until they name another).
    void SetOwnVersion(const VersionPair& ownVersion);

    // Reads config.ini and applies it.
    void ReadConfig();

    // Takes `settings` as the settings in force: the client's proxy and the update list's
    // address follow them at once; whether the check runs at start-up is CheckUpdate().
    void Apply(const Configuration& settings);

    // Whether the settings ask for the update check at start-up; off until they have been read.
    bool CheckUpdate() const { return settings_.checkUpdate; }

    // The update check (RunUpdateCheck) with this program's record and client; the archive goes
    // into the archive folder.
    void Check(UpdateDialogs& dialogs);

    const Configuration& Settings() const { return settings_; }
    const ProgramInfo& Local() const { return local_; }
    const ProgramInfo& Remote() const { return remote_; }
    const HttpClient& Client() const { return client_; }
    HttpClient& Client() { return client_; }
    const std::filesystem::path& ConfigFolder() const { return configFolder_; }
    const std::filesystem::path& ArchiveFolder() const { return archiveFolder_; }
    const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
    std::filesystem::path configFolder_;
    std::filesystem::path archiveFolder_;
    std::filesystem::path keyFile_;
    ConfigurationReader reader_;
    Configuration settings_;
    HttpClient client_;
    ProgramInfo local_;
    ProgramInfo remote_;
};

}  // namespace velotrap
