#pragma once
// The "EDL Output" dialog's resource number and control ids (which its host
// shares, module/host/EdlOutputDialog.h), and the entries of the string
// lists it and the file selection show.

#include <cstdint>

#include "module/host/EdlOutputDialog.h"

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
