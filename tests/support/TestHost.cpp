/*
 * Logs chosen host calls as text, then passes them on to AppHost, whose result is returned
 * unchanged. Chunk lookups are counted instead of logged, and one of them can be made to fail.
 */
#include "tests/support/TestHost.h"

#include "module/model/RunStatus.h"

TestHost::TestHost() {
  Memory().UseAllocator(allocator_);
  BindHost(this);
  ResetRunStatus();
}

TestHost::~TestHost() { BindHost(nullptr); }

ChunkRef TestHost::FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) {
  ChunkRef found = AppHost::FindChunk(tag, id, index, parent);
  // The real lookup has already run; only its result is replaced by 0. Counting comes before
  // comparing, so the first lookup compares as 1 and the default failingLookup_ of 0 leaves it
  // alone.
  return ++lookups_ == failingLookup_ ? 0 : found;
}

void TestHost::LockProject(ProjectHandle project) {
  calls.push_back("LockProject");
  AppHost::LockProject(project);
}

void TestHost::UnlockProject(ProjectHandle project) {
  calls.push_back("UnlockProject");
  AppHost::UnlockProject(project);
}

void TestHost::CloseFile(FileRef file) {
  calls.push_back("CloseFile " + std::to_string(file));
  AppHost::CloseFile(file);
}

void TestHost::HostCommand(uint32_t kind, int16_t zero, uint32_t secondKind, const char* path, int16_t one) {
  std::string code;
  // Takes the highest byte first, so 0x45444C45 is logged as "EDLE".
  for (int shift = 24; shift >= 0; shift -= 8) code += static_cast<char>((kind >> shift) & 0xFF);
  calls.push_back("HostCommand " + code + (path != nullptr ? " " + std::string(path) : ""));
  AppHost::HostCommand(kind, zero, secondKind, path, one);
}

void TestHost::SetResourceModule(ModuleInstance module) {
  calls.push_back("SetResourceModule " + std::to_string(module));
  AppHost::SetResourceModule(module);
}

int16_t TestHost::MessageBox(WindowRef owner, const char* text, const char* caption, uint16_t style) {
  calls.push_back(std::string("MessageBox ") + text);
  return AppHost::MessageBox(owner, text, caption, style);
}
