#include "core/update/update_check.h"

#include <exception>

#include "core/update/background_download.h"
#include "core/update/update_list.h"

namespace velotrap {
namespace {

// Runs the download while the dialogs show its progress; false when they cancel it and no
// archive was saved.
bool DownloadWithProgress(HttpClient& client, const HttpUrl& url,
                          const std::filesystem::path& archive, std::uint64_t sizeLimit,
                          UpdateDialogs& dialogs) {
    using Clock = std::chrono::steady_clock;
    // The dialog is up before the connection is made; cancelled there, nothing is sent.
    auto roundStart = Clock::now();
    if (!dialogs.DownloadProgress(0, std::nullopt)) {
        return false;
    }
    BackgroundDownload download(client, url, archive, sizeLimit);
    // Dialogs that answer at once still see the figures only once a round.
    while (!download.WaitUntilEnded(roundStart + kDownloadRound)) {
        roundStart = Clock::now();
        const DownloadFigures figures = download.Figures();
        if (!dialogs.DownloadProgress(figures.received, figures.total)) {
            download.Cancel();
            // The archive may have been put in place just before Cancel: then it is there and
            // the user hears of it; whatever else ended the transfer is not worth a word now.
            try {
                download.Outcome();
            } catch (const std::exception&) {
                return false;
            }
            return true;
        }
    }
    download.Outcome();
    return true;
}

}  // namespace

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
        const std::filesystem::path archive = archiveFolder / kArchiveFileName;
        if (DownloadWithProgress(client, archiveUrl, archive, limits.archive, dialogs)) {
            dialogs.ArchiveSaved(archive);
        }
    } catch (const std::exception&) {
        // Whatever went wrong, the user gets the one message that points at the settings.
        dialogs.ShowMessage(std::string(kNoConnectionMessage));
    }
}

}  // namespace velotrap
