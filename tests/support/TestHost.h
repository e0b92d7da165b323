#pragma once
// The test host: our real host, recording the calls that tests look at.

#include <string>
#include <vector>

#include "app/host/AppHost.h"

class TestHost : public AppHost {
 public:
  /// Binds itself as the module's host; unbinds on destruction.
  TestHost();
  ~TestHost() override;

  /// Calls recorded in order, e.g. "LockProject", "CloseFile 1",
  /// "HostCommand EDLE path", "SetResourceModule 1", "MessageBox Out of Memory".
  std::vector<std::string> calls;

  void LockProject(ProjectHandle project) override;
  void UnlockProject(ProjectHandle project) override;
  void CloseFile(FileRef file) override;
  void HostCommand(uint32_t kind, int16_t zero, uint32_t secondKind, const char* path, int16_t one) override;
  void SetResourceModule(ModuleInstance module) override;
  int16_t MessageBox(WindowRef owner, const char* text, const char* caption, uint16_t style) override;
};
