#include "app/connection_shell.h"

#include "app/proxy_dialog.h"
#include "core/update/program_info.h"

namespace velotrap::app {

ConnectionShell::ConnectionShell(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

void ConnectionShell::Install(ShellHandlers& handlers) {
    handlers.readConfig = [this](TfrmMain& window) { ReadConfig(window); };
    handlers.internet = [this](TfrmMain& window) { Internet(window); };
}

void ConnectionShell::ReadConfig(TfrmMain& window) {
    settings_ = ReadConfiguration(window.State().ProgramFolder(), keyFile_);
    window.UseProxy = settings_.useProxy;
    window.CheckUpdate = settings_.checkUpdate;
    window.IdHTTP1.SetProxy(settings_.proxy);
    window.LocalInfo.Url = UpdateListUrl(settings_.updateUrl);
}

void ConnectionShell::Internet(TfrmMain& window) {
    {
        TfrmProxyParam dialog(window.State().ProgramFolder(), keyFile_, &window);
        dialog.exec();
    }
    ReadConfig(window);
}

}  // namespace velotrap::app
