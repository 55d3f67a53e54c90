#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velotrap::test {

// A fresh temporary folder, removed with everything in it.
class TestFolder {
  public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder();

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);
// The names in a folder, sorted.
std::string ListFolder(const std::filesystem::path& folder);

// Runs `action` in a child process where file permissions hold: when the tests run as root,
// who may write anywhere, the child first becomes the user "nobody". `limit` runs in the child
// before it (to set resource limits). Returns the action's result, or "error: <message>" when it
// threw.
std::string RunRestricted(const std::function<std::string()>& action,
                          const std::function<void()>& limit = {});

// Makes `path` belong to the user that RunRestricted runs as.
void GiveToRestrictedUser(const std::filesystem::path& path);

}  // namespace velotrap::test
