#pragma once
// The bytes of a project file, read only when the path names a regular file
// of a bounded size: a device would be read without end, a pipe would wait
// for a writer, and either would be refused only after memory ran out.

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <variant>

/// The file's bytes, followed by simdjson's padding; or the message that
/// says why they are not read (it names the path, and the size when that is
/// the reason). Throws std::bad_alloc when the bytes do not fit in memory.
std::variant<simdjson::padded_string, std::string> ReadProjectFileBytes(const std::string& path,
                                                                        uint64_t maxBytes);
