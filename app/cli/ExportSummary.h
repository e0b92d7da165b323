#pragma once
// The line that follows "wrote FILE": what the EDL holds, read back from the
// file itself, so that it says what the edit controller will see.

#include <ostream>

#include "app/files/InputFile.h"

struct FinishedFile;

/// Reads the lists of one export (the EDL and, when there is one, the
/// separate B-reel list; either may be null) at `frameRate` and prints on
/// `err` one line for the EDL: its events, its record span, and how many
/// clips go to the B-reel and where. Prints nothing when the EDL cannot be
/// read back (standard output, a device). The lists are read through `read`.
void PrintExportSummary(const FinishedFile* edl, const FinishedFile* bReelList, int frameRate,
                        std::ostream& err, const ListReader& read = ReadListFile);
