#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace velotrap::testing {

// The names in a folder, sorted and joined by blanks.
std::string ListFolder(const std::filesystem::path& folder);

// Runs `action` in a child process where file permissions hold: when the tests run as root,
// who may write anywhere, the child first becomes the user "nobody". `limit` runs in the child
// before it (to set resource limits). Returns the action's result, or "error: <message>" when it
// threw.
std::string RunRestricted(const std::function<std::string()>& action,
                          const std::function<void()>& limit = {});

// Makes `path` belong to the user that RunRestricted runs as.
void GiveToRestrictedUser(const std::filesystem::path& path);

}  // namespace velotrap::testing
