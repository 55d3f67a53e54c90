#include "core/update/update_checker.h"

namespace velotrap {

UpdateChecker::UpdateChecker(std::filesystem::path configFolder,
                             std::filesystem::path archiveFolder, std::filesystem::path keyFile,
                             ConfigurationReader reader)
    : configFolder_(std::move(configFolder)),
      archiveFolder_(std::move(archiveFolder)),
      keyFile_(std::move(keyFile)),
      reader_(std::move(reader)),
      local_(MakeLocalInfo({}, std::nullopt)) {
    // Until config.ini has been read, no check is due.
    settings_.checkUpdate = false;
}

void UpdateChecker::SetOwnVersion(const VersionPair& ownVersion) {
    local_ = MakeLocalInfo(ownVersion, settings_.updateUrl);
}

void UpdateChecker::ReadConfig() {
    Apply(reader_(configFolder_, keyFile_));
}

void UpdateChecker::Apply(const Configuration& settings) {
    settings_ = settings;
    client_.SetProxy(settings_.proxy);
    local_.Url = UpdateListUrl(settings_.updateUrl);
}

void UpdateChecker::Check(UpdateDialogs& dialogs) {
    RunUpdateCheck(client_, local_, remote_, archiveFolder_, dialogs);
}

}  // namespace velotrap
