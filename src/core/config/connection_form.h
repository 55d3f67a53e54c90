#pragma once

#include <filesystem>
#include <string>

namespace velotrap {

// What the connection settings dialog shows and the user edits, as code page 1251 texts.
struct ConnectionForm {
    bool useProxy = false;
    bool checkAtStartup = true;
    std::string proxyHost;
    std::string proxyPort = "8080";
    std::string proxyUser;
    std::string proxyPassword;
};

// The form filled from config.ini in `configFolder`. Never fails. While the file's proxy is
// off, the stored proxy values are not shown: the host, user and password are empty and the
// port "8080". The port shows the stored integer in decimal (8080 for a value that is none).
ConnectionForm LoadConnectionForm(const std::filesystem::path& configFolder,
                                  const std::filesystem::path& keyFile);

// Writes the form to config.ini in `configFolder`: the settings are applied in this order to
// the file's text in memory, and the file is replaced once: checkupdate, useproxy, then with the
// proxy on proxy, port (the port text read as an integer text, written in decimal), username and
// the protected pass; with the proxy off an empty proxy, port 8080, and an empty username and
// pass. A setting that fails ends the save, and the settings before it are written all the
// same: a port that is no integer text raises ConversionError "'<port>' is not a valid integer
// value". A file that cannot be written raises Error "Unable to write to <file>" and stays as it
// was.
void SaveConnectionForm(const std::filesystem::path& configFolder, const ConnectionForm& form,
                        const std::filesystem::path& keyFile);

}  // namespace velotrap
