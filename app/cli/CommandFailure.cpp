/*
 * Turns a failure into one line on the error stream and the exit status that matches its kind.
 */
#include "app/cli/CommandFailure.h"

#include "app/cli/ExitStatus.h"
#include "app/text/MessageText.h"

int StatusOf(Failure::Kind kind) {
  switch (kind) {
    case Failure::Kind::kInput:
      return kBadInput;
    case Failure::Kind::kOutput:
      return kNotWritten;
    case Failure::Kind::kMemory:
      return kIncomplete;
  }
  // Reached only by a value outside the listed kinds, which then counts as bad input.
  return kBadInput;
}

int Fail(std::ostream& err, int status, const std::string& message, const char* prefix) {
  err << prefix << OneLineForMessage(message) << "\n";
  return status;
}

int Fail(std::ostream& err, const Failure& failure) {
  return Fail(err, StatusOf(failure.kind), failure.message);
}
