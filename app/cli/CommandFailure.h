#pragma once
// How a command that writes files ends on a failure: one line on standard
// error, and the exit status that says whose fault it was.

#include <ostream>
#include <string>

#include "app/text/Result.h"

/// The exit status of a failure of `kind` (ExitStatus.h).
int StatusOf(Failure::Kind kind);

/// The start of a failure's line: the program's name, or the command's
/// ("gvedl settings: ") for the commands that name themselves.
inline constexpr const char* kFailurePrefix = "gvedl: ";

/// Prints `prefix` and `message` as one line on `err`; `status`.
int Fail(std::ostream& err, int status, const std::string& message, const char* prefix = kFailurePrefix);

/// Prints the failure's message on `err`; the exit status of its kind.
int Fail(std::ostream& err, const Failure& failure);
