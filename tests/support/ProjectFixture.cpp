#include "tests/support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <variant>

namespace {
constexpr char kTestFileName[] = "test.json";
}  // namespace

LoadedProject LoadTestProject(const std::string& json) {
  Result<LoadedProject> load = LoadProjectText(json, kTestFileName);
  if (auto* message = std::get_if<Failure>(&load)) {
    ADD_FAILURE() << message->message;
    return LoadedProject{std::make_unique<ChunkStore>(), "test", 30};
  }
  return std::move(std::get<LoadedProject>(load));
}

void AttachProject(TestHost& host, LoadedProject& project) {
  host.SetProject(project.store.get(), project.frameRate, project.name, kTestFileName);
}
