#pragma once
// The line that follows "wrote FILE": what the EDL holds, read back from the
// bytes that went into the file, so that it says what the edit controller
// will see.

#include <ostream>

#include "app/cli/ListsReadBack.h"
#include "app/files/InputFile.h"

struct FinishedFile;

/// Reads the lists of one export (the EDL and, when there is one, the
/// separate B-reel list; either may be null) at `frameRate` and prints on
/// `err` one line for the EDL: its events, its record span, and how many
/// clips go to the B-reel and where. Prints nothing when the EDL cannot be
/// read back (standard output, a device). The lists are read through `read`.
void PrintExportSummary(const FinishedFile* edl, const FinishedFile* bReelList, int frameRate,
                        std::ostream& err, const ListReader& read = ReadListFile);

/// The same line for the lists of an export as read back once, when the
/// EDL is `found` where it was written (and of its B-reel list only when
/// that is found too).
void PrintExportSummary(const ListsReadBack& lists, const ListFound& found, std::ostream& err);
