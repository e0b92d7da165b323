#include "app/files/WholeFileOutput.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "app/files/StagedOutputs.h"

Result<size_t> WriteWholeFile(const std::string& path, const std::string& bytes, std::ostream& out,
                              FileSystem& system) {
  if (path == kStandardOutputName) {
    out << bytes;
    out.flush();
    if (!out) return OutputFailure("cannot write standard output");
    return bytes.size();
  }
  // As the EDL is: staged beside a regular file or a link's target, in place
  // on a device or FIFO, never over a folder.
  StagedOutputs files(system);
  FileRef file = files.Create(path);
  for (size_t done = 0; file >= 0 && done < bytes.size();) {
    auto count = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, INT32_MAX));
    files.Write(file, &count, bytes.data() + done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
  if (file >= 0) files.Close(file);
  // A failed create or write is recorded, and the commit then fails with it.
  Result<size_t> committed = files.Commit();
  if (!Succeeded(committed)) return FailureOf(committed);
  if (file < 0) return OutputFailure("cannot write " + path);
  return bytes.size();
}
