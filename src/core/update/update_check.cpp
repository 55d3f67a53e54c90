#include "core/update/update_check.h"

#include <exception>

#include "core/update/archive_download.h"
#include "core/update/update_list.h"

namespace velotrap {

std::string FoundVersionMessage(const VersionPair& version) {
    return "Найдена новая версия: " + VersionText(version);
}

std::string DownloadQuestion(const VersionPair& version) {
    return FoundVersionMessage(version) + "\nСкачать?";
}

void RunUpdateCheck(HttpClient& client, const ProgramInfo& local, ProgramInfo& remote,
                    const std::filesystem::path& archiveFolder, UpdateDialogs& dialogs,
                    const UpdateLimits& limits) {
    try {
        std::string list;
        const int status = client.Get(ParseHttpUrl(local.Url), limits.list,
                                      [&list](std::string_view piece) { list += piece; });
        if (status != 200 || !FindUpdateInfo(list, local, remote)) {
            return;
        }
        if (!VersionLess(local.Version, remote.Version)) {
            return;
        }
        // An address the client cannot fetch fails here, so the user is never asked for a
        // download that cannot happen.
        const HttpUrl archiveUrl = ParseHttpUrl(remote.Url);
        if (!dialogs.AskDownload(DownloadQuestion(remote.Version))) {
            return;
        }
        DownloadArchive(client, archiveUrl, archiveFolder / kArchiveFileName, limits.archive,
                        [&dialogs](std::uint64_t received, std::optional<std::uint64_t> total) {
                            return dialogs.DownloadProgress(received, total);
                        });
        dialogs.ShowMessage(std::string(kArchiveSavedMessage));
    } catch (const DownloadCancelled&) {
        // The user stopped the download and knows it: nothing to say.
    } catch (const std::exception&) {
        // Whatever went wrong, the user gets the one message that points at the settings.
        dialogs.ShowMessage(std::string(kNoConnectionMessage));
    }
}

}  // namespace velotrap
