#pragma once
// How a reader stops at the first fault of its input: it throws a Refusal
// from wherever it finds the fault, however deep, and its entry point
// catches it and returns it as a Failure (app/text/Result.h), so that no
// exception leaves the reader.

#include <string>
#include <utility>

#include "app/text/Result.h"

/// Why an input is refused: where, and what is wrong there.
struct Refusal {
  std::string place;  // a JSON path, "line L, column C", "FILE:LINE"; empty: the input as a whole
  std::string what;

  /// "PLACE: WHAT", or "WHAT" alone without a place.
  std::string Message() const { return place.empty() ? what : place + ": " + what; }
};

/// Ends the reading with the refusal of `place` and `what`.
[[noreturn]] inline void Refuse(std::string place, std::string what) {
  throw Refusal{std::move(place), std::move(what)};
}

/// What `read()` returns, or the Refusal it threw as an input Failure that
/// `message(refusal)` words.
template <typename T, typename Read, typename Message>
Result<T> CatchRefusal(Read&& read, Message&& message) {
  try {
    return read();
  } catch (const Refusal& refusal) {
    return InputFailure(message(refusal));
  }
}
