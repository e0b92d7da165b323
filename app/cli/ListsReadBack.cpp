/*
 * Parses the lists an export wrote from the bytes the host holds for them, so that a single
 * reading serves later steps, and builds the separate test of whether a list can be found at its
 * path.
 */
#include "app/cli/ListsReadBack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/files/InputFile.h"
#include "app/files/StagedOutputs.h"
#include "app/host/AppHost.h"

const GvgSection* ListsReadBack::Dubs() const {
  // The pointer leads into this object, so it must not be used after the object is moved, changed
  // or destroyed.
  if (bReel) return &bReel->list.main;
  return edl.list.bReel ? &*edl.list.bReel : nullptr;
}

std::optional<ListsReadBack> ReadBackWritten(const AppHost& host, int frameRate) {
  const FinishedFile* edl = host.FinishedOf(OutputRole::kEdl);
  const std::string* edlBytes = edl != nullptr ? host.BytesWritten(edl->path) : nullptr;
  // Without an EDL's bytes nothing is returned, even if a B-reel list was written.
  if (edlBytes == nullptr) return std::nullopt;
  ListsReadBack lists{edl->path, ReadGvgList(*edlBytes, frameRate), std::nullopt, std::nullopt};
  const FinishedFile* bReel = host.FinishedOf(OutputRole::kBReelList);
  if (const std::string* bReelBytes = bReel != nullptr ? host.BytesWritten(bReel->path) : nullptr) {
    lists.bReelPath = bReel->path;
    lists.bReel = ReadGvgList(*bReelBytes, frameRate);
  }
  return lists;
}

ListFound ListFoundOf(const HeldFileSystem* held) {
  if (held != nullptr) {
    // Only the pointer is captured, so the held files must outlive the returned function.
    return [held](const std::string& path) {
      if (path == kStandardOutputName) return false;
      std::optional<std::string> bytes = held->Held(path);
      return bytes && bytes->size() <= kMaxListBytes;
    };
  }
  return [](const std::string& path) {
    if (path == kStandardOutputName) return false;
    // As the list would be read: opened without waiting on a pipe's writer.
    int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status {};
    // Type and size are taken from the open descriptor, so they describe the very file that was
    // opened; a directory can open read-only but fails the regular-file test.
    bool found = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                 static_cast<uint64_t>(status.st_size) <= kMaxListBytes;
    ::close(file);
    return found;
  };
}
