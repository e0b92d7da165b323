#pragma once
// The lines that say what an export wrote, in one order whatever the order
// of writing: the EDL, the B-reel list, the picture, the reel table.
//
//   gvedl: wrote CUT.EDL
//   gvedl: wrote CUT.EDL.BREEL
//   gvedl: wrote cut.svg

#include <ostream>
#include <string>

class AppHost;

/// "gvedl: wrote PATH" ("would write" in a dry run) for the EDL and the
/// B-reel list the module finished, in that order, then a line for each
/// B-reel list left unwritten because no event went to it.
void PrintWrittenLists(const AppHost& host, bool dryRun, std::ostream& err);

/// "gvedl: wrote PATH" for one more output; standard output is named as
/// "`what` to standard output" ("the picture").
void PrintWrote(const std::string& path, const char* what, bool dryRun, std::ostream& err);
