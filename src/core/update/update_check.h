#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/http_client.h"
#include "core/update/program_info.h"

namespace velotrap {

inline constexpr std::string_view kArchiveSavedMessage =
    "Файл сохранен под именем Velotrap_NEW.zip";

// How often the download's progress is handed to the dialogs, and about how long each of them
// may let the window live before it answers.
inline constexpr std::chrono::milliseconds kDownloadRound{100};

// What the update check shows the user; the front end implements it with its message boxes.
// Texts are UTF-8 and break lines with a line feed.
class UpdateDialogs {
public:
    virtual ~UpdateDialogs() = default;
    // The question whether to download the new version (DownloadQuestion), answered Yes (true)
    // or No.
    virtual bool AskDownload(const std::string& question) = 0;
    // A message in a box with one OK button.
    virtual void ShowMessage(const std::string& message) = 0;
    // The archive has been saved as `archive`; by default the saved message says so.
    virtual void ArchiveSaved(const std::filesystem::path& archive) {
        static_cast<void>(archive);
        ShowMessage(std::string(kArchiveSavedMessage));
    }
    // Called while the archive arrives, on the thread that runs the check, with the bytes
    // received so far and the size the server announced, if it has yet: once as the download
    // starts, then again at least every kDownloadRound (the transfer runs on a thread of its
    // own meanwhile). Each call lets the window live for a while, up to about kDownloadRound
    // (returning early is fine), so that the progress is drawn and Cancel is taken. Returning
    // false cancels the download at once: no file is left and no message is shown.
    virtual bool DownloadProgress(std::uint64_t received, std::optional<std::uint64_t> total) {
        static_cast<void>(received);
        static_cast<void>(total);
        return true;
    }
};

// The largest update list and archive the check accepts, so that a hostile server can fill
// neither the memory nor the disk.
struct UpdateLimits {
    std::uint64_t list = 1024 * 1024;
    std::uint64_t archive = 256 * 1024 * 1024;
};

inline constexpr std::string_view kArchiveFileName = "Velotrap_NEW.zip";

// "Найдена новая версия: " and the version's display form.
std::string FoundVersionMessage(const VersionPair& version);
// The found-version message, a line break and "Скачать?".
std::string DownloadQuestion(const VersionPair& version);
inline constexpr std::string_view kNoConnectionMessage =
    "Нет соединения с сервером обновлений. Проверьте настройки программы.";

// The update check of start-up. Fetches the update list at `local`.Url; with status 200 and
// this program's block in it, `remote` takes the offered version and archive address; when
// that version is newer than `local`'s, asks whether to download it and on Yes saves the
// archive as "Velotrap_NEW.zip" in `archiveFolder` and says so. Every failure on the way (no
// connection, a status outside 200 to 299, a list that does not arrive within the client's
// deadline, a version text that does not parse, an archive address that is no absolute http
// URL, found before asking, an archive that is too slow or cannot be written) ends the check
// with the no-connection message; nothing is retried. The archive comes on a thread of its own
// while this thread hands its progress to the dialogs; a download that the dialogs cancel ends
// the check at once and without a message.
void RunUpdateCheck(HttpClient& client, const ProgramInfo& local, ProgramInfo& remote,
                    const std::filesystem::path& archiveFolder, UpdateDialogs& dialogs,
                    const UpdateLimits& limits = {});

}  // namespace velotrap
