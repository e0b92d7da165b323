#pragma once
// The files the module creates and writes through its host. Outputs are
// staged: the module's delete-then-create makes a new temporary file beside
// the target, and only Commit, once the export has ended well, renames it
// over the target; any other end removes it, so an existing file is never
// damaged. Devices and FIFOs are written in place and "-" is standard output.
// Writes are kept per file and go to the system in large blocks. Every
// failure is recorded with the path and the system's reason, so that a run
// whose output could not be written fully is reported, even though the
// module never looks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/files/FileSystem.h"
#include "app/files/StagedFile.h"
#include "app/text/Result.h"
#include "module/host/HostTypes.h"

/// The output name that stands for standard output.
inline constexpr const char* kStandardOutputName = "-";

/// True when two output names reach the same file: by identity where both
/// exist, by their normalised paths (links followed) where one does not.
bool NameSameFile(const std::string& a, const std::string& b);

class StagedOutputs {
 public:
  /// How long opening a FIFO waits for a reader before it gives up.
  static constexpr int kFifoWaitMilliseconds = 3000;
  /// Bytes kept for a file before they go to the system in one write.
  static constexpr size_t kBlockBytes = 64 * 1024;

  /// Outputs written through `system`: the system's own calls, or what a test puts in their place.
  explicit StagedOutputs(FileSystem& system = SystemFileSystem()) : system_(&system) {}
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;
  /// Closes what is open and removes every staged file not committed.
  ~StagedOutputs();

  /// The module's delete before a create. Nothing is removed: an existing
  /// file is replaced only when the export ends well (see Commit). Always 0.
  FileRef Delete(const std::string& path);
  /// Opens an output for writing; its handle, or -1 with the reason recorded.
  /// A regular file, a link's target or a file not there yet is staged in a
  /// new temporary file in the target's folder (a second create of the same
  /// target drops the first one's staged file); a character device or FIFO
  /// is opened in place (a FIFO waits kFifoWaitMilliseconds for a reader);
  /// "-" is standard output; a folder is refused.
  FileRef Create(const std::string& path);
  /// Keeps the bytes for the file; all of them count as written. A file whose
  /// write failed takes nothing more.
  void Write(FileRef file, int32_t* count, const void* bytes);
  /// Writes what is kept, then closes the file.
  void Close(FileRef file);
  /// Notes that the module handed the file of `path` over as finished.
  void HandOver(const std::string& path);
  /// Renames every closed staged file over its target, the handed-over ones
  /// first in hand-over order; how many were renamed, or the first error
  /// when one was recorded before (then nothing is renamed) or a rename
  /// failed (recorded, every target put back as it was and the staged files
  /// removed). Files still open are left as they are.
  Result<size_t> Commit();
  /// Drops the staged file of the closed output `path` when nothing was
  /// written to it, so that Commit leaves its target as it was; whether it
  /// did. An output written in place (a device, standard output) stays.
  bool DropUnwritten(const std::string& path);
  /// Removes every staged file not committed; every target keeps its content.
  void Discard();

  /// Every write, close or create failure so far, one message each.
  const std::vector<std::string>& Errors() const { return errors_; }
  /// Paths of files created so far, in order, as the module named them.
  const std::vector<std::string>& Created() const { return created_; }
  bool IsOpen(FileRef file) const;
  /// True when an open output is the file `path` names.
  bool IsOpenOutput(const std::string& path) const;
  /// Number of files open now.
  int OpenCount() const;

 private:
  struct OpenFile {
    explicit OpenFile(FileSystem& system) : staged(system) {}
    int descriptor = -1;     // -1 once closed
    std::string path;        // as the module named it, for messages
    StagedFile staged;       // the new file and its target; none when written in place
    std::vector<char> kept;  // bytes not yet handed to the system
    bool failed = false;     // a write failed; the first failure is recorded
    int handOver = -1;       // position in the hand-over order, -1 when not handed over
    size_t written = 0;      // bytes the module wrote
  };
  OpenFile* Get(FileRef file);
  Result<int> OpenDestination(const std::string& path, OpenFile* file);
  Result<int> OpenStaged(const std::string& target, OpenFile* file);
  /// Records why `path` could not be created.
  void RefuseCreate(const std::string& path, const std::string& why);
  const OpenFile* SupersedeStaged(const std::string& target);
  void Flush(OpenFile& file);
  /// Records the first failure of `file`, `why` in the system's words.
  void Fail(OpenFile& file, const std::string& why);

  std::vector<OpenFile> files_;
  std::vector<std::string> errors_;
  std::vector<std::string> created_;
  int handedOver_ = 0;
  FileSystem* system_;
};
