/*
 * Loads project JSON held in memory, attaches it to a test host and runs the conversion in a
 * temporary folder to give back the text written. The host gets a plain pointer to the store,
 * which the LoadedProject goes on owning.
 */
#include "tests/support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace {
constexpr char kTestFileName[] = "test.json";
}  // namespace

LoadedProject LoadTestProject(const std::string& json) {
  Result<LoadedProject> load = LoadProjectText(json, kTestFileName);
  if (auto* message = std::get_if<Failure>(&load)) {
    // ADD_FAILURE marks the test as failed but does not leave the function, so a project must
    // still be returned.
    ADD_FAILURE() << message->message;
    return LoadedProject{std::make_unique<ChunkStore>(), "test", 30};
  }
  return std::move(std::get<LoadedProject>(load));
}

void AttachProject(TestHost& host, LoadedProject& project) {
  host.SetProject(project.store.get(), project.frameRate, project.name, kTestFileName);
}

std::string ConvertedEdl(TestHost& host, LoadedProject& project, ExportSettings settings,
                         const std::string& folderName) {
  AttachProject(host, project);
  host.SetResourceModule(host.LoadModule(&ModuleResources()));
  std::filesystem::path folder = FreshTestFolder(folderName);
  std::filesystem::path out = folder / "OUT.EDL";
  settings.edlFile = host.Files().Create(out.string());
  RunConversion(project.store->Root(), &settings);
  host.Files().Close(settings.edlFile);
  host.Files().Commit();
  // Read after the file is closed and committed, and before the folder is removed with it.
  std::string edl = ReadWholeFile(out);
  std::filesystem::remove_all(folder);
  return edl;
}
