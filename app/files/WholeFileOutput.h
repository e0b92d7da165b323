#pragma once
// Writing a whole output that is not the module's (a picture, an imported
// project) the way the EDL is written, so that every output of the command
// treats links, devices and failures alike.

#include <cstddef>
#include <ostream>
#include <string>

#include "app/files/FileSystem.h"
#include "app/text/Result.h"

/// Writes `bytes` to `path` ("-": `out`) whole or not at all, as the EDL is
/// written (a regular file or a link's target through a new file beside it,
/// renamed over it once every byte is written; a device or FIFO in place).
/// The number of bytes written, or a failure of kind kOutput whose message
/// says why not. Files are made and written through `system`.
Result<size_t> WriteWholeFile(const std::string& path, const std::string& bytes, std::ostream& out,
                              FileSystem& system = SystemFileSystem());
