#pragma once

#include <filesystem>

#include "app/main_window.h"
#include "core/config/config_file.h"

namespace velotrap::app {

// The window's steps for config.ini: actReadConfig and actInternet. Reading sets the window's
// flags UseProxy and CheckUpdate, the proxy settings of its HTTP client and the update list's
// address in LocalInfo (the file's updateurl, or the built-in address), and keeps what it read.
class ConnectionShell {
public:
    // `keyFile` holds the user's key for the proxy password.
    explicit ConnectionShell(std::filesystem::path keyFile);

    // Gives `handlers` this shell's readConfig and internet; the shell must outlive the window.
    void Install(ShellHandlers& handlers);

    // actReadConfig: reads config.ini in the window's program folder.
    void ReadConfig(TfrmMain& window);
    // actInternet: the connection settings dialog, modal over the window; once it has closed,
    // however it was closed, actReadConfig.
    void Internet(TfrmMain& window);

    // What the last actReadConfig read.
    const Configuration& Settings() const { return settings_; }

private:
    std::filesystem::path keyFile_;
    Configuration settings_;
};

}  // namespace velotrap::app
