#pragma once
// How every command tells a user that its command line is wrong: an unknown
// option or command, a missing or extra argument. Three lines, so that the
// next try is easy: the error, the command's usage line and where its help is.
//
//   gvedl: unknown option --drop-frames (did you mean --drop-frame?)
//   usage: gvedl export PROJECT [options]
//   see 'gvedl export --help'

#include <string>
#include <vector>

/// The three lines, each ended by a line end. `command` is the subcommand
/// ("export"), or empty for gvedl itself; `usage` what follows its name.
std::string UsageError(const std::string& message, const std::string& command, const std::string& usage);

/// The name of `known` nearest to `typed` by edit distance, when it is near
/// enough to be a slip of the keyboard; empty otherwise.
std::string NearestName(const std::string& typed, const std::vector<std::string>& known);

/// " (did you mean X?)" for the nearest name, or empty.
std::string Suggestion(const std::string& typed, const std::vector<std::string>& known);
