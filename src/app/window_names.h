#pragma once

namespace velotrap::app {

// The object names of the windows' controls and actions: their classic names, kept so that
// tests and accessibility tools find each control by one stable name. The members that hold
// them are named for what they do.

// The main window.
inline constexpr const char* kMainWindowName = "frmMain";
inline constexpr const char* kStatusLabel = "Label1";
inline constexpr const char* kNoticeLabel = "Label2";
inline constexpr const char* kSummaryView = "lvSummary";
inline constexpr const char* kRejectedList = "lbError";
inline constexpr const char* kRejectedMenu = "PopupMenu1";
inline constexpr const char* kSaveButton = "BitBtn1";
inline constexpr const char* kLoadButton = "BitBtn2";
inline constexpr const char* kReadmitButton = "BitBtn3";
inline constexpr const char* kConnectionButton = "BitBtn4";
inline constexpr const char* kCommentGroup = "rgComment";
inline constexpr const char* kRussianButton = "rgCommentRussian";
inline constexpr const char* kTranslitButton = "rgCommentTranslit";
inline constexpr const char* kProgressBar = "gSpeedCam";
inline constexpr const char* kIconsBox = "cbIcons";
inline constexpr const char* kSoundBox = "cbSound";

// The main window's actions. The save button's menu holds one action per further format,
// named kSaveFormatActionPrefix followed by the format's name in capitals ("actSaveGPX").
inline constexpr const char* kLoadAction = "actLoadSpeedCam";
inline constexpr const char* kSaveAction = "actSaveCSV";
inline constexpr const char* kSaveFormatActionPrefix = "actSave";
inline constexpr const char* kReadmitAction = "actAdd2SpeedCam";
inline constexpr const char* kResetAction = "actLoadPrepare";
inline constexpr const char* kCheckUpdateAction = "actCheckUpdate";
inline constexpr const char* kConnectionAction = "actInternet";
inline constexpr const char* kReadConfigAction = "actReadConfig";

// The download's progress dialog.
inline constexpr const char* kDownloadProgress = "downloadProgress";

// The connection settings dialog.
inline constexpr const char* kProxyOkButton = "BitBtn1";
inline constexpr const char* kProxyHostEdit = "leProxyHost";
inline constexpr const char* kProxyPortEdit = "leProxyPort";
inline constexpr const char* kProxyUserEdit = "leProxyUser";
inline constexpr const char* kProxyPasswordEdit = "leProxyPassword";
inline constexpr const char* kUseProxyBox = "cbUseProxy";
inline constexpr const char* kCheckUpdateBox = "cbCheckUpdate";

}  // namespace velotrap::app
