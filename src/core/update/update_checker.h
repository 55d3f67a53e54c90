#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/config/settings.h"
#include "core/update/http_client.h"
#include "core/update/program_info.h"
#include "core/update/update_check.h"
#include "core/update/version.h"

namespace velotrap {

// The program's update check: the HTTP client, this program's record (name, own version, the
// update list's address) and what the update list offered. Whether the check runs at start-up
// is the settings' business, not this object's.
class UpdateChecker {
public:
    // The downloaded archive goes into `archiveFolder` (the program's folder, or the user's data
    // folder of an installed program).
    explicit UpdateChecker(std::filesystem::path archiveFolder);

    // This program's record: its name, `ownVersion`, and the update list's address that the
    // settings name (the built-in one until they name another).
    void SetOwnVersion(const VersionPair& ownVersion);

    // Takes the proxy and the update list's address of `settings`; the client uses them from
    // its next request on.
    void Apply(const Settings& settings);

    // The update check (RunUpdateCheck) with this program's record and client; the archive goes
    // into the archive folder.
    void Check(UpdateDialogs& dialogs);

    const ProgramInfo& Local() const { return local_; }
    const ProgramInfo& Remote() const { return remote_; }
    const HttpClient& Client() const { return client_; }
    HttpClient& Client() { return client_; }
    const std::filesystem::path& ArchiveFolder() const { return archiveFolder_; }

private:
    std::filesystem::path archiveFolder_;
    std::optional<std::string> updateUrl_;
    HttpClient client_;
    ProgramInfo local_;
    ProgramInfo remote_;
};

}  // namespace velotrap
