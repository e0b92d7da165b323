#pragma once
// The EDL Output dialog as a host sees it: the resource number the module
// asks the host to run and the ids of its controls. The module builds and
// drives the dialog with these; a host that answers it for a user (from a
// command line, a script) edits the same controls.

#include <cstdint>

inline constexpr int16_t kSettingsDialogResource = 100;

// Controls of dialog resource 100.
inline constexpr int16_t kOkButton = 1;
inline constexpr int16_t kCancelButton = 2;
inline constexpr int16_t kTitleEdit = 10;
inline constexpr int16_t kStartTimeEdit = 11;
inline constexpr int16_t kStartTimeShown = 12;  // the start time as it will be used
inline constexpr int16_t kFrameRateText = 13;
inline constexpr int16_t kDropFrameBox = 14;
inline constexpr int16_t kAudioProcessingCombo = 15;
inline constexpr int16_t kLevelNotesCombo = 16;
inline constexpr int16_t kCreateBRollBox = 17;
inline constexpr int16_t kSeparateFileBox = 18;
inline constexpr int16_t kWipeCodesButton = 19;
