#pragma once
// The line that follows "wrote FILE": what the EDL holds, read back from the
// file itself, so that it says what the edit controller will see.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// Reads the files of one export (`written`: the EDL and, when there is one,
/// the separate B-reel list, in any order) at `frameRate` and prints on `err`
/// one line for the EDL: its events, its record span, and how many clips go
/// to the B-reel and where. Prints nothing when the EDL cannot be read back
/// (standard output, a device).
void PrintExportSummary(const std::vector<std::string>& written, int frameRate, std::ostream& err);

/// The EDL among the files of one export (`written`, as above): the one
/// that is not a separate B-reel list; nothing when none can be read back.
std::optional<std::string> WrittenEdl(const std::vector<std::string>& written, int frameRate);
