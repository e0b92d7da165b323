#pragma once
// Reading an input file (a project, a timeline, a list), only when the path
// names a regular file of a bounded size: a device would be read without
// end, a pipe would wait for a writer, and either would be refused only
// after memory ran out.

#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/text/Result.h"

/// What an input file is called in messages, the option that sets its size
/// limit (null when none does), and how a failure of the system is put.
struct InputKind {
  const char* noun;         // "project file"
  const char* limitOption;  // "--max-project-size"
  /// True: the system's reason reads "cannot be read (No such file or
  /// directory)", as a project's messages say; false: the reason alone.
  bool saysCannotBeRead = false;
};

/// The file's bytes, followed by simdjson's padding; or why they are not
/// read, in words that follow its path ("is a pipe, not a project file").
/// Throws std::bad_alloc when the bytes do not fit in memory.
Result<simdjson::padded_string> ReadInputFileBytes(const std::string& path, uint64_t maxBytes,
                                                   InputKind kind);

/// The whole file at `path` as text, as ReadInputFileBytes reads it; a
/// failure says why in words that follow the path, "not enough memory to
/// read it" among them.
Result<std::string> ReadInputText(const std::string& path, uint64_t maxBytes, InputKind kind);

/// The largest GVG list read: 64 MB. 9999 events of a few lines each are
/// well under a megabyte: a device or a runaway file is refused, not read.
inline constexpr uint64_t kMaxListBytes = uint64_t{64} << 20;

/// A GVG list: at most kMaxListBytes.
Result<std::string> ReadListFile(const std::string& path);

/// How a list just written is read back: ReadListFile, or (a run that
/// writes nothing) from the bytes it held.
using ListReader = std::function<Result<std::string>(const std::string& path)>;
