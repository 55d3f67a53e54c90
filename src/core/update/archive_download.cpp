#include "core/update/archive_download.h"

#include <system_error>

#include "core/io/output_file.h"

namespace velotrap {
namespace {

// Removes the partial file on every path that did not complete it.
class PartialFile {
public:
    explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {
        // A file left by an earlier run that ended abruptly is simply replaced.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (!completed_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }

    const std::filesystem::path& Path() const { return path_; }
    void Complete() { completed_ = true; }

private:
    std::filesystem::path path_;
    bool completed_ = false;
};

}  // namespace

void DownloadArchive(HttpClient& client, const HttpUrl& url, const std::filesystem::path& target,
                     std::uint64_t sizeLimit) {
    PartialFile partial(std::filesystem::path(target) += ".part");
    OutputFile file(partial.Path());
    client.Get(url, sizeLimit, [&file](std::string_view piece) { file.Write(piece); });
    file.Close();
    std::filesystem::rename(partial.Path(), target);
    partial.Complete();
}

}  // namespace velotrap
