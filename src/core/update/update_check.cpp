#include "core/update/update_check.h"

#include <exception>

#include "core/text/cp1251.h"
#include "core/update/archive_download.h"
#include "core/update/update_list.h"

namespace velotrap {

std::string FoundVersionMessage(const VersionPair& version) {
    static const std::string prefix = Utf8ToCp1251("Найдена новая версия: ");
    return prefix + VersionText(version);
}

const std::string& ArchiveSavedMessage() {
    static const std::string text = Utf8ToCp1251("Файл сохранен под именем Velotrap_NEW.zip");
    return text;
}

const std::string& NoConnectionMessage() {
    static const std::string text =
        Utf8ToCp1251("Нет соединения с сервером обновлений. Проверьте настройки программы.");
    return text;
}

void RunUpdateCheck(HttpClient& client, const ProgramInfo& local, ProgramInfo& remote,
                    const std::filesystem::path& programFolder, UpdateDialogs& dialogs,
                    const UpdateLimits& limits) {
    static const std::string downloadQuestion = Utf8ToCp1251("Скачать?");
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
        if (!dialogs.AskDownload(FoundVersionMessage(remote.Version) + "\r\n" + downloadQuestion)) {
            return;
        }
        DownloadArchive(client, archiveUrl, programFolder / kArchiveFileName, limits.archive,
                        [&dialogs](std::uint64_t received, std::optional<std::uint64_t> total) {
                            return dialogs.DownloadProgress(received, total);
                        });
        dialogs.ShowMessage(ArchiveSavedMessage());
    } catch (const DownloadCancelled&) {
        // The user stopped the download and knows it: nothing to say.
    } catch (const std::exception&) {
        // Whatever went wrong, the user gets the one message that points at the settings.
        dialogs.ShowMessage(NoConnectionMessage());
    }
}

}  // namespace velotrap
