#include "core/io/windows/temporary_file.h"

#include <random>

#include "core/error.h"
#include "core/io/path_text.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// Room left in a file name for the dot, the number and ".tmp" around the target's name.
constexpr std::size_t kLongestNamePart = 200;

fs::path TemporaryName(const fs::path& target, std::random_device& random) {
    std::wstring name = L".";
    name += target.filename().wstring().substr(0, kLongestNamePart);
    name += L'.';
    name += std::to_wstring(random() % 1000000000U);
    name += L".tmp";
    fs::path temporary = target;
    return temporary.replace_filename(name);
}

HANDLE Create(const fs::path& path, bool writeThrough) {
    // CREATE_NEW fails on any name that is taken, a link included: nothing is written through
    // a link planted in the folder. Shared for deletion only, so that a console control handler
    // can remove it while it is being written (it goes when the ending process closes it).
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | (writeThrough ? FILE_FLAG_WRITE_THROUGH : 0),
                         nullptr);
}

}  // namespace

TemporaryFile::TemporaryFile(fs::path target, std::string_view suffix, bool writeThrough)
    : target_(std::move(target)) {
    if (suffix.empty()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
            path_ = TemporaryName(target_, random);
            file_ = UniqueHandle(Create(path_, writeThrough));
            const DWORD error = ::GetLastError();
            if (!file_ && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    } else {
        path_ = target_;
        path_ += Utf8ToPath(suffix);
        ::DeleteFileW(path_.c_str());
        file_ = UniqueHandle(Create(path_, writeThrough));
    }
    if (!file_) {
        const DWORD error = ::GetLastError();
        path_.clear();
        throw Error(CannotCreateMessage(target_.wstring(), PosixError(error)));
    }
    noted_ = NoteTemporary(path_);
}

TemporaryFile::~TemporaryFile() {
    if (!renamed_ && !path_.empty()) {
        file_ = UniqueHandle();
        ::DeleteFileW(path_.c_str());
        ForgetTemporary(noted_);
    }
}

void TemporaryFile::RenameOverTarget() {
    if (file_) {
        file_.Close();
    }
    if (!::MoveFileExW(path_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw Error(CannotCreateMessage(target_.wstring(), PosixError(::GetLastError())));
    }
    renamed_ = true;
    ForgetTemporary(noted_);
}

void RemoveFileInHandler(const wchar_t* path) noexcept {
    ::DeleteFileW(path);
}

}  // namespace velotrap
