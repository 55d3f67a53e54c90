#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace velotrap {

// The user's own random key that protects the proxy password in config.ini. It lives in the
// user's configuration folder, readable by that user alone, and never inside the program.
class PasswordKey {
public:
    static constexpr std::size_t kSize = 32;

    PasswordKey();
    PasswordKey(const PasswordKey&) = delete;
    PasswordKey& operator=(const PasswordKey&) = delete;
    PasswordKey(PasswordKey&& other) noexcept;
    PasswordKey& operator=(PasswordKey&& other) noexcept;
    ~PasswordKey();

    unsigned char* Data() { return bytes_.data(); }
    const unsigned char* Data() const { return bytes_.data(); }

private:
    std::array<unsigned char, kSize> bytes_{};
};

// The key in `file`, or nothing when there is no such file or it is not a key (wrong size,
// not a regular file, unreadable). A key file that the group or others may read or write is
// first made readable and writable by its owner alone (mode 0600); when that fails, there is
// no key.
std::optional<PasswordKey> LoadPasswordKey(const std::filesystem::path& file);

// The key in `file`, made on first use: missing folders are created readable by the user alone
// (mode 0700), and the new random key is written with mode 0600 and appears whole or not at all;
// its folder reaches the disk before the key is returned. Raises Error when the key cannot be
// created, the file holds no key, or the key is open to others and cannot be made private.
PasswordKey LoadOrCreatePasswordKey(const std::filesystem::path& file);

}  // namespace velotrap
