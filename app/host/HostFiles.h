#pragma once
// The files the module creates and writes through its host. Every failure is
// recorded with the path and the system's reason, so that a run whose output
// could not be written fully is reported, even though the module never looks.

#include <cstdint>
#include <string>
#include <vector>

#include "module/host/HostTypes.h"

class HostFiles {
 public:
  HostFiles() = default;
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;
  ~HostFiles();

  /// Deletes a regular file or a link (never a device, folder or a link's
  /// target); 0 when done or nothing was there, -1 otherwise.
  FileRef Delete(const std::string& path);
  /// Creates (or truncates) a file for writing; its handle, or -1.
  FileRef Create(const std::string& path);
  void Write(FileRef file, int32_t* count, const void* bytes);
  void Close(FileRef file);

  /// Every write, close or create failure so far, one message each.
  const std::vector<std::string>& Errors() const { return errors_; }
  /// Paths of files created so far, in order.
  const std::vector<std::string>& Created() const { return created_; }
  bool IsOpen(FileRef file) const;
  /// Number of files open now.
  int OpenCount() const;

  /// Makes write number `n` (from 1, over all files) fail, for tests.
  void FailWrite(int64_t n) { failingWrite_ = n; }

 private:
  struct OpenFile {
    int descriptor;
    std::string path;
    bool failed;
  };
  OpenFile* Get(FileRef file);

  std::vector<OpenFile> files_;
  std::vector<std::string> errors_;
  std::vector<std::string> created_;
  int64_t writes_ = 0;
  int64_t failingWrite_ = 0;
};
