#pragma once
// The exit statuses of gvedl's commands, as the manual page lists them. The
// commands that write or change files (export, import, picture, settings,
// wipe-codes) share one set; `gvedl check` has its own.

inline constexpr int kWritten = 0;     // every output written
inline constexpr int kCancelled = 1;   // the user cancelled; nothing written
inline constexpr int kBadInput = 2;    // bad command line, input or settings
inline constexpr int kNotWritten = 3;  // an output could not be written
inline constexpr int kIncomplete = 4;  // the export could not complete (memory, events)

// `gvedl check`.
inline constexpr int kListClean = 0;       // nothing an edit controller would trip over
inline constexpr int kListProblems = 1;    // problems found, and listed
inline constexpr int kListUnreadable = 2;  // the list file cannot be read
