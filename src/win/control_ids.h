#pragma once

namespace velotrap::win {

// The main window's controls and menu items.
enum ControlId : int {
    kLoadButton = 1001,   // BitBtn2
    kRejectedList,        // lbError
    kSummaryList,         // lvSummary
    kSaveButton,          // BitBtn1
    kIconsBox,            // cbIcons
    kRussianButton,       // rgComment's first item
    kTranslitButton,      // rgComment's second item
    kReadmitButton,       // BitBtn3
    kSoundBox,            // cbSound
    kConnectionButton,    // BitBtn4
    kStatusLabel,         // Label1
    kNoticeLabel,         // Label2
    kCommentGroup,        // rgComment
    kProgressBar,         // gSpeedCam
    kReadmitItem = 2001,  // AddSpeedCam1 of PopupMenu1
    // The save button's menu: this id plus the format's place in the table of formats.
    kSaveFormatItem = 3000,
};

}  // namespace velotrap::win
