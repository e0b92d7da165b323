#pragma once
// A fixture for the writer's tests: a workspace whose events are built by
// hand, output files in a temporary folder read back whole, and a host that
// can answer for effect modules and withhold its wipe-code table.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "module/export/ExportEntry.h"
#include "module/host/HostConstants.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/EdlContext.h"
#include "module/settings/ExportSettings.h"
#include "module/video/RubberBand.h"
#include "module/video/TransitionInfo.h"
#include "tests/support/BandFixture.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

/// Frames of a non-drop time code at 30 frames per second.
constexpr int32_t Tc(int32_t h, int32_t m, int32_t s, int32_t f) { return ((h * 60 + m) * 60 + s) * 30 + f; }

/// 01:00:00;00 as a drop-frame count at 30 frames per second.
constexpr int32_t kOneHourDropFrame = 107892;

/// One event line as the file holds it: `text` padded with blanks to 80 columns, then CR LF.
inline std::string Line(const std::string& text) {
  EXPECT_LE(text.size(), 80u) << text;
  return text + std::string(80 - std::min<size_t>(text.size(), 80), ' ') + "\r\n";
}

/// A line that is not padded: `text` and CR LF.
inline std::string Text(const std::string& text) { return text + "\r\n"; }

/// The heading block for a title line as written.
inline std::string Heading(const std::string& titleLine) {
  return "\r\n" + titleLine +
         "\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n";
}

/// Our host with effect modules of its own and a wipe-code table it can withhold.
class WriterHost : public TestHost {
 public:
  /// Menu names (TEXT 1000) of the effect modules this host can open, by path.
  std::map<std::string, std::string> menuNames;
  /// Paths of modules the host opens but cannot make current.
  std::vector<std::string> unusable;
  /// When false the host leaves the wipe-code table's buffer untouched.
  bool suppliesWipeCodes = true;
  int opened = 0, closed = 0, handedOut = 0, released = 0;

  ModuleFileRef OpenModuleFile(const char* path, int16_t, int16_t, int16_t, int16_t, int16_t) override {
    for (size_t i = 0; i < unusable.size(); ++i) {
      if (unusable[i] == path) return Opened(1000 + static_cast<int>(i), "");
    }
    auto found = menuNames.find(path);
    if (found == menuNames.end()) return -1;
    return Opened(static_cast<int>(std::distance(menuNames.begin(), found)), found->second);
  }
  ModuleInstance UseModuleFile(ModuleFileRef file) override {
    if (file < 0 || file >= 1000) return -1;
    AppHost::SetResourceModule(kEffectInstance);
    return kEffectInstance;
  }
  ResourceData* GetResourceData(uint32_t type, int16_t number) override {
    if (GetResourceModule() != kEffectInstance || type != kCodeTEXT || number != 1000) return nullptr;
    ++handedOut;
    text_ = current_;
    data_.text = text_.data();
    return &data_;
  }
  void ReleaseResourceData(ResourceData* data) override {
    if (data == &data_) ++released;
  }
  void CloseModuleFile(ModuleFileRef) override { ++closed; }
  void ReadHostTable(uint32_t code, int16_t zero, HostTableRequest* request) override {
    if (suppliesWipeCodes) AppHost::ReadHostTable(code, zero, request);
  }

 private:
  static constexpr ModuleInstance kEffectInstance = 77;
  ModuleFileRef Opened(int file, const std::string& menuName) {
    ++opened;
    current_ = std::vector<char>(menuName.begin(), menuName.end());
    current_.push_back('\0');
    return static_cast<ModuleFileRef>(file);
  }
  std::vector<char> current_;
  std::vector<char> text_;
  ResourceData data_{nullptr};
};

class EdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = host.LoadModule(&ModuleResources());
    host.SetResourceModule(module);
    ctx = NewWorkspace();
    ASSERT_NE(ctx, nullptr);
    ctx->eventsPerBlock = 64;
    ListInit(&ctx->mainList);
    ListInit(&ctx->bReel);
    folder = FreshTestFolder("edl").string();
    settings = ExportSettings{};
    settings.startTime = TimeRecord{Tc(1, 0, 0, 0), 0, 30};
    settings.levelNotes = kLevelNotesNone;
  }
  void TearDown() override {
    FreeAllAttachedBlocks();
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
    std::filesystem::remove_all(folder);
  }

  /// A new output file in the test's folder.
  FileRef Create(const std::string& name = "OUT.EDL") {
    FileRef file = host.Files().Create(folder + "/" + name);
    EXPECT_GE(file, 0);
    return file;
  }
  /// Closes `file`, puts it in its place as a finished export does, and
  /// returns everything written to it.
  std::string Contents(FileRef file, const std::string& name = "OUT.EDL") {
    host.Files().Close(file);
    EXPECT_TRUE(Succeeded(host.Files().Commit()));
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  /// A clip event of `reel` over [start, end) on video, showing source frame
  /// `sourceIn` at its start, counted from the reel's time code `reelTime`
  /// (-1: the reel has none). Not on a list.
  EditEvent* Clip(const char* reel, int32_t reelTime, int32_t start, int32_t end, int32_t sourceIn = 0) {
    EditEvent* event = NewEvent(ctx);
    event->clipRef = ++lastChunk;
    event->sourceFile = ++lastChunk;
    event->recordStart = start;
    event->recordEnd = end;
    event->sourceOffset = start - sourceIn;
    event->channels = kVideoChannel;
    event->reelStart = TimeRecord{reelTime, 0, 30};
    std::snprintf(event->reelName, sizeof event->reelName, "%s", reel);
    return event;
  }
  /// A gap (clipRef 0) or black event (clipRef -1) over [start, end); not on a list.
  EditEvent* Gap(int32_t start, int32_t end, ChunkRef clip = 0) {
    EditEvent* event = NewEvent(ctx);
    event->clipRef = clip;
    event->recordStart = start;
    event->recordEnd = end;
    event->channels = kVideoChannel;
    event->reelStart.frames = -1;
    return event;
  }
  /// Appends `event` to `list` (the main list by default) and returns it.
  EditEvent* Append(EditEvent* event, EventList* list = nullptr) {
    if (list == nullptr) list = &ctx->mainList;
    ListInsertAfter(event, list->prev);
    return event;
  }
  /// A band holding `points` (time, level), registered as every band of a run is.
  RubberBand* Band(const std::vector<std::pair<int32_t, int16_t>>& points) { return MakeBand(points); }
  /// Gives `event` a transition from `outgoing` over [start, end) with `code`.
  TransitionInfo* Transition(EditEvent* event, EditEvent* outgoing, int32_t start, int32_t end,
                             const char* code = "DISS", ChunkRef effectFile = 0) {
    auto* info = static_cast<TransitionInfo*>(NewAttachedBlock(sizeof(TransitionInfo), true));
    info->start = start;
    info->end = end;
    for (int i = 0; i < 4; ++i) info->code[i] = code[i];
    info->outgoing = outgoing;
    info->effectFile = effectFile;
    event->transition = info;
    return info;
  }
  /// Appends a sub-event to `event`.
  EditEvent* AddSubEvent(EditEvent* event, EditEvent* sub) {
    ListInsertAfter(sub, event->subEvents.prev);
    return sub;
  }

  WriterHost host;
  ModuleInstance module = 0;
  EdlContext* ctx = nullptr;
  ExportSettings settings{};
  std::string folder;
  ChunkRef lastChunk = 0;
};
