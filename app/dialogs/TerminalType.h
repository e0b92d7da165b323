#pragma once
// Whether the terminal TERM names is one this system's terminal database
// knows, asked before curses starts: curses, given a type it does not know,
// fails leaving a block of its own behind.

/// True when the type of the terminal on `descriptor` (TERM) has an entry.
bool TerminalTypeKnown(int descriptor);
