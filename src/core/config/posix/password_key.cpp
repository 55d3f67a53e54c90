/*
 * Keeps the password key in a file of raw bytes, and in memory in an object that wipes itself.
 * LoadPasswordKey checks and reads an existing file; LoadOrCreatePasswordKey tries that first and
 * makes a key when no file is there. A new key goes to a temporary file, is synced and is then
 * linked to its final name, so two instances starting together end up with one key.
 */
#include "core/config/password_key.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/config/posix/sodium_library.h"
#include "core/config/protected_password.h"
#include "core/error.h"
#include "core/io/path_text.h"
#include "core/io/posix/unique_fd.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// The key bytes are handed to crypto_secretbox as they are, so the two sizes have to agree.
static_assert(PasswordKey::kSize == crypto_secretbox_KEYBYTES);

constexpr mode_t kOpenToOthers = S_IRWXG | S_IRWXO;

Error UnableToWrite(const fs::path& file) {
    return Error("Unable to write to " + PathToUtf8(file));
}

// Creates every missing folder of `folder` with mode 0700.
void CreatePrivateFolders(const fs::path& folder, const fs::path& keyFile) {
    // Parents come first: for /a/b the calls name /, /a and /a/b. EEXIST covers folders that are
    // there already, whose mode stays as it is.
    fs::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            throw UnableToWrite(keyFile);
        }
    }
}

void SyncFolder(const fs::path& folder, const fs::path& keyFile) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fsync(fd.Get()) != 0) {
        throw UnableToWrite(keyFile);
    }
}

// The file descriptor of a new file `file`.XXXXXX with mode 0600, removed again on every path.
class NewKeyFile {
public:
    explicit NewKeyFile(const fs::path& file) : path_(PathToUtf8(file) + ".XXXXXX") {
        // mkostemp replaces the X's inside path_ itself, so path_ then holds the real name. On
        // failure it is cleared, and the destructor has nothing to unlink.
        fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_) {
            path_.clear();
        }
    }
    NewKeyFile(const NewKeyFile&) = delete;
    NewKeyFile& operator=(const NewKeyFile&) = delete;
    ~NewKeyFile() {
        // After a successful link the key still has its final name, so removing this one does not
        // lose it.
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    bool IsOpen() const { return static_cast<bool>(fd_); }
    int Fd() const { return fd_.Get(); }
    bool Close() { return fd_.Close(); }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
    UniqueFd fd_;
};

}  // namespace

PasswordKey::PasswordKey() = default;

PasswordKey::PasswordKey(PasswordKey&& other) noexcept : bytes_(other.bytes_) {
    sodium_memzero(other.bytes_.data(), other.bytes_.size());
}

PasswordKey& PasswordKey::operator=(PasswordKey&& other) noexcept {
    // The old key moves into `other` and is wiped when that object is destroyed.
    bytes_.swap(other.bytes_);
    return *this;
}

PasswordKey::~PasswordKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

fs::path DefaultPasswordKeyFile() {
    fs::path base;
    // A relative XDG_CONFIG_HOME is ignored; HOME comes next, then the account's entry in the user
    // database. HOME=/home/u gives /home/u/.config/velotrap/password.key. With no home at all the
    // path is empty, which LoadPasswordKey takes as no key.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* account = ::getpwuid(::getuid());
            home = account != nullptr ? account->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] == '\0') {
            return {};
        }
        base = Utf8ToPath(home) / ".config";
    }
    return base / "velotrap" / "password.key";
}

std::optional<PasswordKey> LoadPasswordKey(const fs::path& file) {
    if (file.empty()) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the S_ISREG
    // test then turns it away.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size != static_cast<off_t>(PasswordKey::kSize)) {
        return std::nullopt;
    }
    // A key that the group or others may read or change is made the user's alone again before
    // it is used; one that cannot be is not used at all.
    if ((status.st_mode & kOpenToOthers) != 0 && ::fchmod(fd.Get(), 0600) != 0) {
        return std::nullopt;
    }
    PasswordKey key;
    std::size_t got = 0;
    while (got < PasswordKey::kSize) {
        const ssize_t read = ::read(fd.Get(), key.Data() + got, PasswordKey::kSize - got);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 means that the file became shorter after fstat; a partial key is not
        // returned.
        if (read <= 0) {
            return std::nullopt;
        }
        got += static_cast<std::size_t>(read);
    }
    return key;
}

PasswordKey LoadOrCreatePasswordKey(const fs::path& file) {
    if (auto key = LoadPasswordKey(file)) {
        return std::move(*key);
    }
    if (file.empty()) {
        throw Error("No home folder for the password key: set HOME or XDG_CONFIG_HOME");
    }
    std::error_code error;
    const auto type = fs::status(file, error).type();
    // The status itself could not be read, so a key may well exist, and no new one is made.
    if (type == fs::file_type::none) {
        throw UnableToWrite(file);
    }
    if (type != fs::file_type::not_found) {
        if (type == fs::file_type::regular &&
            (static_cast<mode_t>(fs::status(file, error).permissions()) & kOpenToOthers) != 0) {
            throw Error("The password key " + PathToUtf8(file) +
                        " is open to other users and cannot be made private");
        }
        // Replacing it would lose the key of every password protected so far.
        throw Error("The password key " + PathToUtf8(file) + " is damaged");
    }
    RequireSodium();
    CreatePrivateFolders(file.parent_path(), file);

    PasswordKey key;
    randombytes_buf(key.Data(), PasswordKey::kSize);
    NewKeyFile created(file);
    // The bytes are synced before the link, so the final name cannot appear ahead of its contents.
    if (!created.IsOpen() ||
        !WriteAll(created.Fd(), std::string_view(reinterpret_cast<const char*>(key.Data()),
                                                 PasswordKey::kSize)) ||
        ::fsync(created.Fd()) != 0 || !created.Close()) {
        throw UnableToWrite(file);
    }
    // link() never replaces: when another instance of the program made the key first, use its.
    if (::link(created.Path(), file.c_str()) == 0) {
        // The new name reaches the disk before anything sealed with the key is written.
        SyncFolder(file.parent_path(), file);
        return key;
    }
    if (errno != EEXIST) {
        throw UnableToWrite(file);
    }
    // The random key made above is dropped, so both instances seal with the same one.
    if (auto theirs = LoadPasswordKey(file)) {
        return std::move(*theirs);
    }
    throw Error("The password key " + PathToUtf8(file) + " is damaged");
}

}  // namespace velotrap
