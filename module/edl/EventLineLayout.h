#pragma once
// Columns of the event line (from 1): 80 columns, then CR LF.

#include <cstdint>

inline constexpr int32_t kEventLineBytes = 82;
inline constexpr int32_t kLineColumns = 80;
inline constexpr int32_t kNumberColumn = 1;  // 4 digits
inline constexpr int32_t kNumberDigits = 4;
inline constexpr int32_t kReelColumn = 6;      // 6 characters
inline constexpr int32_t kChannelColumn = 13;  // 6 characters
inline constexpr int32_t kChannelColumns = 6;
inline constexpr int32_t kCodeColumn = 20;      // 4 characters
inline constexpr int32_t kKeyMarkColumn = 22;   // "B" or "O" behind a "K"
inline constexpr int32_t kDurationColumn = 25;  // 3 digits
inline constexpr int32_t kDurationDigits = 3;
inline constexpr int32_t kSourceInColumn = 29;  // time texts: 11 characters
inline constexpr int32_t kSourceOutColumn = 41;
inline constexpr int32_t kRecordInColumn = 54;
inline constexpr int32_t kRecordOutColumn = 66;
inline constexpr int32_t kTimeColumns = 11;
