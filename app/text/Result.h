#pragma once
// Our host's one way of saying that something did not happen: a function
// that can fail returns a Result, which holds either what it made or the
// Failure that says why. Nothing else (exceptions, a bool and an Error(), an
// optional and a reason) crosses a function of the host; a reader may unwind
// inside itself with its own refusal, but turns it into a Failure before it
// returns.

#include <string>
#include <utility>
#include <variant>

/// Why something failed: one line for the user, and whose fault it was, so
/// that the command can choose its exit status.
struct Failure {
  enum class Kind {
    kInput,   // the command line, an input or a settings file is at fault
    kOutput,  // an output could not be written
    kMemory,  // the host ran out of memory: not the input's fault
  };
  std::string message;  // one line, UTF-8, without the "gvedl: " prefix
  Kind kind = Kind::kInput;
};

/// What a function made, or why it could not.
template <typename T>
using Result = std::variant<T, Failure>;

/// A failure of the input, the commonest kind.
inline Failure InputFailure(std::string message) {
  return Failure{std::move(message), Failure::Kind::kInput};
}

/// True when `result` holds a value.
template <typename T>
bool Succeeded(const Result<T>& result) {
  return std::holds_alternative<T>(result);
}

/// The failure `result` holds; only when it failed.
template <typename T>
const Failure& FailureOf(const Result<T>& result) {
  return std::get<Failure>(result);
}
