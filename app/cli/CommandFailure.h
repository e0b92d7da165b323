#pragma once
// How a command that writes files ends on a failure: one line on standard
// error, and the exit status that says whose fault it was.

#include <ostream>
#include <string>

#include "app/text/Result.h"

/// The exit status of a failure of `kind` (ExitStatus.h).
int StatusOf(Failure::Kind kind);

/// Prints "gvedl: MESSAGE" on `err`; `status`.
int Fail(std::ostream& err, int status, const std::string& message);

/// Prints the failure's message on `err`; the exit status of its kind.
int Fail(std::ostream& err, const Failure& failure);
