#include "app/cli/WholeFileOutput.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/host/HostFiles.h"

std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes,
                                          std::ostream& out) {
  if (path == "-") {
    out << bytes;
    out.flush();
    return out ? std::nullopt : std::optional<std::string>("cannot write standard output");
  }
  // As the EDL is: staged beside a regular file or a link's target, in place
  // on a device or FIFO, never over a folder.
  HostFiles files;
  FileRef file = files.Create(path);
  for (size_t done = 0; file >= 0 && done < bytes.size();) {
    auto count = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, INT32_MAX));
    files.Write(file, &count, bytes.data() + done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
  if (file >= 0) files.Close(file);
  if (file >= 0 && files.Commit()) return std::nullopt;
  return files.Errors().empty() ? "cannot write " + path : files.Errors().front();
}
