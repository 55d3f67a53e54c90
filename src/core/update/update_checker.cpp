/*
 * Keeps the settings' list address apart from the program's record. SetOwnVersion builds the
 * record anew and passes that address in, so it and Apply may come in either order before Check.
 */
#include "core/update/update_checker.h"

namespace velotrap {

UpdateChecker::UpdateChecker(std::filesystem::path archiveFolder)
    : archiveFolder_(std::move(archiveFolder)), local_(MakeLocalInfo({}, std::nullopt)) {}

void UpdateChecker::SetOwnVersion(const VersionPair& ownVersion) {
    local_ = MakeLocalInfo(ownVersion, updateUrl_);
}

void UpdateChecker::Apply(const Settings& settings) {
    updateUrl_ = settings.updateUrl;
    client_.SetProxy(settings.proxy);
    local_.Url = UpdateListUrl(updateUrl_);
}

void UpdateChecker::Check(UpdateDialogs& dialogs) {
    RunUpdateCheck(client_, local_, remote_, archiveFolder_, dialogs);
}

}  // namespace velotrap
