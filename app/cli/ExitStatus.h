#pragma once
// The exit statuses of the commands that write files (export, import,
// picture), as the manual page lists them. `gvedl check` has its own: 1
// there means problems found.

inline constexpr int kWritten = 0;     // every output written
inline constexpr int kCancelled = 1;   // the user cancelled; nothing written
inline constexpr int kBadInput = 2;    // bad command line, input or settings
inline constexpr int kNotWritten = 3;  // an output could not be written
inline constexpr int kIncomplete = 4;  // the export could not complete (memory, events)
