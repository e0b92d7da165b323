#pragma once
// The bytes of an input file (a project, a list), read only when the path
// names a regular file of a bounded size: a device would be read without
// end, a pipe would wait for a writer, and either would be refused only
// after memory ran out.

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <variant>

/// What an input file is called in messages, and the option that sets its
/// size limit (null when none does).
struct InputKind {
  const char* noun;         // "project file"
  const char* limitOption;  // "--max-project-size"
};

/// Why an input file is not read: the system's words when it cannot be
/// opened or read (`unreadable`), else what is wrong with it, in words that
/// follow its path ("is a pipe, not a project file").
struct InputRefusal {
  bool unreadable;
  std::string why;
};

/// The file's bytes, followed by simdjson's padding, or why they are not
/// read. Throws std::bad_alloc when the bytes do not fit in memory.
std::variant<simdjson::padded_string, InputRefusal> ReadInputFileBytes(const std::string& path,
                                                                       uint64_t maxBytes, InputKind kind);
