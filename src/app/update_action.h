#pragma once

namespace velotrap::app {

class TfrmMain;

// actCheckUpdate: the update check of start-up, with the window's LocalInfo, RemoteInfo and
// HTTP client. Its question box is titled with the window's caption; its messages are plain
// boxes under the application's title. Every failure ends in the no-connection message.
void CheckUpdateExecute(TfrmMain& window);

}  // namespace velotrap::app
