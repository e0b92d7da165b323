#pragma once
// The reel and channel texts of the EDL's records.

#include <cstdint>

#include "module/model/EditEvent.h"

/// Columns a reel text takes in the records.
inline constexpr int32_t kReelColumns = 6;

/// Bytes of a reel text buffer: at most 15 characters and a NUL.
inline constexpr int32_t kReelTextBytes = 16;

/// Bytes of a channel text buffer (a string of a list).
inline constexpr int32_t kChannelTextBytes = 256;

/// The node's reelName, or "AUX" when it is empty; not cut to 6 columns.
void ReelText(const EditEvent* node, char* text);

/// The channel text of a mask: "NONE", "A12", "V", "A1234V", ...
void ChannelText(int16_t channels, char* text);
