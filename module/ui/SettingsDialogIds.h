#pragma once
// Resource number and control ids of the "EDL Output" dialog, and the
// entries of the string lists it and the file selection show.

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

/// Most characters the title and start-time edits take.
inline constexpr int16_t kEditLimit = 255;

// String list 3999: prompts, extensions, the initial start time, frame rates
// and the B-reel warning.
inline constexpr int16_t kUiStrings = 3999;
inline constexpr int16_t kSaveEdlPrompt = 1;
inline constexpr int16_t kEdlExtension = 2;
inline constexpr int16_t kSaveBReelPrompt = 3;
inline constexpr int16_t kBReelExtension = 4;
inline constexpr int16_t kInitialStartTime = 5;
inline constexpr int16_t kFrameRate30 = 6;
inline constexpr int16_t kFrameRate25 = 7;
inline constexpr int16_t kFrameRate24 = 8;
inline constexpr int16_t kFrameRateUnknown = 9;
inline constexpr int16_t kBReelInMainFileWarning = 10;

// String list 4005: the two combo boxes' choices.
inline constexpr int16_t kChoiceStrings = 4005;
inline constexpr int16_t kFirstAudioChoice = 1;  // 1 to 3
inline constexpr int16_t kAudioChoices = 3;
inline constexpr int16_t kFirstLevelNotesChoice = 4;  // 4 to 7
inline constexpr int16_t kLevelNotesChoices = 4;

/// Bytes of a text fetched from a string list or an edit, with its NUL.
inline constexpr int32_t kUiTextBytes = 256;
