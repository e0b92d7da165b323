#pragma once
// The lists of one export read back once, from the bytes the module wrote:
// the comparison with the timeline, the summary and the reel summary and
// table all take this one reading instead of each reading the file again.

#include <functional>
#include <optional>
#include <string>

#include "app/files/HeldFileSystem.h"
#include "app/lists/ReadGvgList.h"

class AppHost;

/// The EDL an export wrote and, when it has one in a file of its own, its
/// B-reel list, each as read.
struct ListsReadBack {
  std::string edlPath;
  GvgRead edl;
  std::optional<std::string> bReelPath;
  std::optional<GvgRead> bReel;

  /// The B-reel list's events: the file's, else the EDL's own section; null for none.
  const GvgSection* Dubs() const;
};

/// Reads the lists `host`'s module wrote, at `frameRate`; nothing when it
/// wrote no EDL.
std::optional<ListsReadBack> ReadBackWritten(const AppHost& host, int frameRate);

/// Whether a list just written can be read back where it now is, as anyone
/// who opens it would: a regular file that can be opened and is no larger
/// than a list may be (a run that writes nothing: a file it holds). An EDL
/// on standard output or written to a device or a pipe cannot; its summary
/// is then not said.
using ListFound = std::function<bool(const std::string& path)>;

/// How a run finds its lists: on the disk, or in `held` (a run that writes
/// nothing; null for one that writes).
ListFound ListFoundOf(const HeldFileSystem* held);
