#pragma once

#include <filesystem>

namespace velotrap::app {

// Qt keeps state of its own (the file dialog's recent folders and layout, in QtProject.conf)
// in the user's configuration folder; this keeps it in `folder`, the program's own
// configuration folder, instead. Call before any dialog opens.
void KeepToolkitStateIn(const std::filesystem::path& folder);

}  // namespace velotrap::app
