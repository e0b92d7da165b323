// The module's requests to its host's memory services, in order and with
// their sizes, for a whole conversion of every end-to-end project: they must
// match the trace kept in tests/data/host-requests, so that a change of how
// the module keeps its memory inside the blocks it has (its event pool's
// free events, say) cannot change what it asks for, or when. The memory
// failure sweep counts on that order, and so does every host that refuses
// a request.
//
// GVEDL_RECORD_HOST_REQUESTS=1 writes the trace instead of comparing it;
// record only from a tree whose module is known good.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

/// The test host, writing each memory request as a line: blocks are named
/// by the number of the request that made them, never by address, and a run
/// of equal lines is written once with its count.
class RequestTrace : public TestHost {
 public:
  std::vector<std::string> lines;

  void* NewBlock(int32_t size) override {
    return Named("new " + std::to_string(size), AppHost::NewBlock(size));
  }
  void* NewClearBlock(int32_t size) override {
    return Named("clear " + std::to_string(size), AppHost::NewClearBlock(size));
  }
  void FreeBlock(void* block) override {
    Add("free " + NameOf(block));
    AppHost::FreeBlock(block);
  }
  int32_t GetBlockSize(void* block) override {
    Add("size " + NameOf(block));
    return AppHost::GetBlockSize(block);
  }
  void ResizeBlock(void** block, int32_t size) override {
    std::string before = NameOf(*block);
    AppHost::ResizeBlock(block, size);
    Add("resize " + before + " " + std::to_string(size));
    names_[*block] = before;
  }
  void** NewHandleBlock(int32_t size) override {
    void** handle = AppHost::NewHandleBlock(size);
    return static_cast<void**>(Named("handle " + std::to_string(size), handle));
  }
  void FreeHandleBlock(void** handle) override {
    Add("free handle " + NameOf(handle));
    AppHost::FreeHandleBlock(handle);
  }
  void CopyBytes(const void* source, void* destination, int32_t count) override {
    Add("copy " + std::to_string(count));
    AppHost::CopyBytes(source, destination, count);
  }
  void FillBytes(void* destination, int32_t count, uint8_t byte) override {
    Add("fill " + std::to_string(count) + " " + std::to_string(byte));
    AppHost::FillBytes(destination, count, byte);
  }

  /// The trace with each run of equal lines as "line x N". Each run of
  /// frees is put in order first: the teardown frees the attached blocks in
  /// the order of a table keyed by their addresses, which differ from run
  /// to run.
  std::string Text() const {
    std::vector<std::string> ordered = lines;
    auto isFree = [](const std::string& line) { return line.starts_with("free "); };
    for (auto run = ordered.begin(); run != ordered.end();) {
      auto end = std::find_if_not(run, ordered.end(), isFree);
      std::sort(run, end);
      run = end == run ? end + 1 : end;
    }
    std::string text;
    for (size_t i = 0; i < ordered.size();) {
      size_t j = i;
      while (j < ordered.size() && ordered[j] == ordered[i]) ++j;
      text += ordered[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "") + "\n";
      i = j;
    }
    return text;
  }

 private:
  void Add(std::string line) { lines.push_back(std::move(line)); }
  void* Named(std::string line, void* block) {
    std::string name = block == nullptr ? "null" : "#" + std::to_string(++made_);
    Add(line + " -> " + name);
    if (block != nullptr) names_[block] = name;
    return block;
  }
  std::string NameOf(void* block) const {
    auto found = names_.find(block);
    return found == names_.end() ? "?" : found->second;
  }

  std::map<void*, std::string> names_;
  int64_t made_ = 0;
};

/// The trace of one conversion of the end-to-end project `name`, with the
/// settings the memory failure sweep uses.
std::string TraceOf(const std::string& name, int16_t audioProcessing) {
  LoadedProject project =
      LoadTestProject(ReadWholeFile(fs::path(GVEDL_TEST_DATA) / "e2e" / name / "project.json"));
  fs::path folder = FreshTestFolder("trace-" + name);
  RequestTrace host;
  AttachProject(host, project);
  host.SetResourceModule(host.LoadModule(&ModuleResources()));
  ExportSettings settings{};
  settings.startTime = TimeRecord{108000, 0, 30};
  std::strcpy(settings.title, "TRACE");
  settings.levelNotes = kLevelNotesAudioAndKeys;
  settings.audioProcessing = audioProcessing;
  settings.createBRoll = 1;
  settings.edlFile = host.Files().Create((folder / "OUT.EDL").string());
  host.lines.clear();
  RunConversion(project.store->Root(), &settings);
  std::string text = host.Text();
  host.Files().Close(settings.edlFile);
  host.Files().Commit();
  fs::remove_all(folder);
  return text;
}

fs::path TraceFile(const std::string& name) {
  return fs::path(GVEDL_TEST_DATA) / "host-requests" / (TestNameOf(name) + ".trace");
}

class HostRequests : public testing::TestWithParam<std::string> {};

TEST_P(HostRequests, StayAsTraced) {
  std::string trace;
  for (int16_t audio : {1, 2}) trace += "audio " + std::to_string(audio) + "\n" + TraceOf(GetParam(), audio);
  if (std::getenv("GVEDL_RECORD_HOST_REQUESTS") != nullptr) {
    fs::create_directories(TraceFile(GetParam()).parent_path());
    std::ofstream(TraceFile(GetParam()), std::ios::binary) << trace;
    GTEST_SKIP() << "trace written";
  }
  std::string expected = ReadWholeFile(TraceFile(GetParam()));
  ASSERT_FALSE(expected.empty()) << "no trace " << TraceFile(GetParam());
  EXPECT_EQ(trace, expected);
}

INSTANTIATE_TEST_SUITE_P(Projects, HostRequests,
                         testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
