/*
 * Answers the module's calls for project chunks, memory, strings, time codes, files and message
 * boxes, mostly by passing them to the object that does the work. A module is registered first and
 * then made current, because list strings are looked up in the current module's resources. Text
 * from the module is 8-bit and becomes UTF-8 where it goes on to the file layer or the front end.
 * Output bytes take two paths: one copy is kept in memory by path, and the same bytes go to the
 * staged outputs. Without a project or a front end the calls still return plain defaults.
 */
#include "app/host/AppHost.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/FrontEnd.h"
#include "app/host/EffectModules.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "app/text/TimeCodes.h"
#include "module/host/HostConstants.h"

namespace {
// The longest string our host copies out of a string list, with its NUL.
constexpr size_t kListStringBytes = 256;
}  // namespace

AppHost::AppHost() : AppHost(SystemFileSystem()) {}

// `system` is kept by address inside files_, so it must outlive the host.
AppHost::AppHost(FileSystem& system)
    : files_(system),
      settings_(std::make_unique<SettingsStore>()),
      effects_(std::make_unique<EffectModules>()),
      dialogs_(std::make_unique<DialogManager>()) {}

// Defined here, where the settings, effects and dialog classes are complete types; the header only
// declares them, and a unique_ptr cannot delete an incomplete type.
AppHost::~AppHost() = default;

// The host does not own the tree: `project` must stay alive until another is set. Null is allowed,
// and the tree calls below then answer with zeros.
void AppHost::SetProject(ChunkStore* project, int frameRate, std::string name, std::string path) {
  project_ = project;
  projectRate_ = frameRate;
  projectName_ = std::move(name);
  projectPath_ = std::move(path);
  // Each project set is a run of its own, which asks for its EDL first.
  outputsAsked_ = 0;
}

// Keeps only the pointer, so the table must outlive its use here. Handles count up from 1, so 0,
// the current module at the start, matches no module and its lookups find nothing.
ModuleInstance AppHost::LoadModule(const ResourceTable* resources) {
  ModuleInstance instance = nextInstance_++;
  modules_[instance] = resources;
  return instance;
}

const ResourceEntry* AppHost::FindResource(ModuleInstance module, uint32_t type, int16_t id) const {
  auto found = modules_.find(module);
  if (found == modules_.end() || found->second == nullptr) return nullptr;
  const ResourceTable& table = *found->second;
  for (int32_t i = 0; i < table.count; ++i) {
    if (table.entries[i].type == type && table.entries[i].id == id) return &table.entries[i];
  }
  return nullptr;
}

// --- project tree -----------------------------------------------------------

ChunkRef AppHost::FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) {
  return project_ == nullptr ? 0 : project_->Find(tag, id, index, parent);
}

int32_t AppHost::CountChunks(ChunkTag tag, ChunkRef parent) {
  return project_ == nullptr ? 0 : project_->Count(tag, parent);
}

// With no project the length becomes 0 and the destination is left untouched, so a caller has to
// look at the length before the data.
void AppHost::ReadChunkData(ChunkRef chunk, void* destination, int32_t* length) {
  if (project_ == nullptr) {
    *length = 0;
    return;
  }
  project_->Read(chunk, destination, length);
}

ChunkTag AppHost::ChunkTagOf(ChunkRef chunk) {
  return project_ == nullptr ? ChunkTag{{0, 0, 0, 0}} : project_->TagOf(chunk);
}

int32_t AppHost::ChunkIdOf(ChunkRef chunk) { return project_ == nullptr ? 0 : project_->IdOf(chunk); }

void AppHost::LockProject(ProjectHandle) {}

void AppHost::UnlockProject(ProjectHandle) {}

// --- memory -------------------------------------------------------------------

void* AppHost::NewBlock(int32_t size) { return memory_.NewBlock(size, false); }

void* AppHost::NewClearBlock(int32_t size) { return memory_.NewBlock(size, true); }

void AppHost::FreeBlock(void* block) { memory_.FreeBlock(block); }

int32_t AppHost::GetBlockSize(void* block) { return memory_.BlockSize(block); }

void AppHost::ResizeBlock(void** block, int32_t size) { memory_.ResizeInPlace(*block, size); }

int16_t AppHost::LastMemoryError() { return memory_.LastError(); }

// Regions may overlap. A count of zero or less does nothing; without the test, -1 would turn into
// an enormous size_t.
void AppHost::CopyBytes(const void* source, void* destination, int32_t count) {
  if (count > 0) std::memmove(destination, source, static_cast<size_t>(count));
}

void AppHost::FillBytes(void* destination, int32_t count, uint8_t byte) {
  if (count > 0) std::memset(destination, byte, static_cast<size_t>(count));
}

// A handle is two blocks: a cell holding a pointer, and the cleared data it points to. If the data
// cannot be had, the cell is freed again, so the caller gets a whole handle or null.
void** AppHost::NewHandleBlock(int32_t size) {
  auto** handle = static_cast<void**>(memory_.NewBlock(sizeof(void*), true));
  if (handle == nullptr) return nullptr;
  *handle = memory_.NewBlock(size, true);
  if (*handle == nullptr) {
    memory_.FreeBlock(handle);
    return nullptr;
  }
  return handle;
}

void AppHost::FreeHandleBlock(void** handle) {
  if (handle == nullptr) return;
  // The data goes first, because its address is read from the cell that the next call frees.
  memory_.FreeBlock(*handle);
  memory_.FreeBlock(handle);
}

// --- strings, numbers, time codes -----------------------------------------------

void AppHost::GetListString(char* destination, int16_t list, int16_t index) {
  // Emptied first, so that every early return below leaves a valid empty string. The destination
  // needs room for kListStringBytes.
  destination[0] = '\0';
  const ResourceEntry* map = FindResource(currentModule_, kResourceStringMap, 1000);
  if (map == nullptr) return;
  // The map: a 16-bit zero word, a 16-bit count, then (list, block) pairs.
  const auto* words = static_cast<const int16_t*>(map->data);
  int16_t count = words[1];
  for (int16_t i = 0; i < count; ++i) {
    if (words[2 + 2 * i] != list) continue;
    // Each block covers a hundred ids: for the pair (5, 3), list 5 with index 7 gives 100 * 3 + 7
    // = 307.
    int32_t id = 100 * words[3 + 2 * i] + index;
    const ResourceEntry* entry = FindResource(currentModule_, kResourceStringEntry, static_cast<int16_t>(id));
    if (entry == nullptr) return;
    const auto* text = static_cast<const char*>(entry->data);
    // Longer text is cut: 300 characters give 255 and the NUL.
    size_t n = std::min(std::strlen(text), kListStringBytes - 1);
    std::memcpy(destination, text, n);
    destination[n] = '\0';
    return;
  }
}

void AppHost::NumberToText(int32_t value, char* destination) {
  // Every event line numbers its event: digits written directly, not
  // through printf. "-2147483648" and its NUL fill the 12 bytes.
  constexpr int kNumberBytes = 12;
  // to_chars adds no NUL, but returns the end of the digits, where the next line puts it.
  char* end = std::to_chars(destination, destination + kNumberBytes - 1, value).ptr;
  *end = '\0';
}

// Reads an optional '-' and then digits up to the first other character: "12A" gives 12, and an
// empty text gives 0.
int32_t AppHost::TextToNumber(const char* text) {
  int64_t value = 0;
  bool negative = *text == '-';
  if (negative) ++text;
  while (*text >= '0' && *text <= '9' && value < 0x7FFFFFFF) value = value * 10 + (*text++ - '0');
  // The loop stops once the value reaches the limit, so it may overshoot by one digit but stays
  // well inside 64 bits. "9999999999" ends here as 2147483647.
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  return static_cast<int32_t>(negative ? -value : value);
}

void AppHost::FormatTimecode(const TimeRecord* time, char* destination) {
  WriteTimecode(time->frames, RateOf(*time, projectRate_), time->dropFrame == 1, destination);
}

// Counts without drop-frame. Text that does not parse gives frame 0, with the rate still set.
void AppHost::TextToTime(const char* text, TimeRecord* time, int16_t timebase) {
  int rate = RateOfTimebase(timebase, projectRate_);
  auto fields = ParseTimecode(text);
  time->dropFrame = 0;
  time->timebase = static_cast<uint8_t>(rate);
  time->frames = fields ? static_cast<int32_t>(FramesOf(*fields, rate, false)) : 0;
}

void AppHost::TimeToText(char* text, const TimeRecord* time) { FormatTimecode(time, text); }

void AppHost::TextToTimeRecord(const char* text, TimeRecord* time, uint8_t dropFrame, int16_t timebase) {
  int rate = RateOfTimebase(timebase, projectRate_);
  auto fields = ParseTimecode(text);
  // Drop-frame counting exists only at 30 frames per second; a remembered
  // choice must not mark a 25 or 24 fps time as drop-frame.
  time->dropFrame = dropFrame == 1 && rate == 30 ? 1 : 0;
  time->timebase = static_cast<uint8_t>(rate);
  // Counts by the flag just stored, not by the argument, so frames and flag agree when
  // FormatTimecode later reads both from the record.
  time->frames = fields ? static_cast<int32_t>(FramesOf(*fields, rate, time->dropFrame == 1)) : 0;
}

// --- files ------------------------------------------------------------------------

void AppHost::WriteFileBytes(FileRef file, int32_t* count, const void* bytes) {
  // The copy is made before the write, because files_.Write receives the count by pointer and
  // could change it.
  if (auto created = createdAs_.find(file); created != createdAs_.end() && count != nullptr && *count > 0) {
    created->second->append(static_cast<const char*>(bytes), static_cast<size_t>(*count));
  }
  files_.Write(file, count, bytes);
}

// An output created but never written to gives an empty string, not null.
const std::string* AppHost::BytesWritten(const std::string& path) const {
  auto found = written_.find(path);
  return found == written_.end() ? nullptr : &found->second;
}

void AppHost::CloseFile(FileRef file) { files_.Close(file); }

// Serves delete and create only, and delete wins when both bits are set. Any other style, such as
// opening to read, gets -1.
FileRef AppHost::OpenFile(const char* path, uint16_t style) {
  // The module's paths are 8-bit text; the system's are UTF-8.
  std::string systemPath = Utf8From1252(path);
  if ((style & OF_DELETE) != 0) return files_.Delete(systemPath);
  if ((style & OF_CREATE) != 0) {
    FileRef created = files_.Create(systemPath);
    if (created >= 0) {
      std::string& bytes = written_[systemPath];
      // Creating the same path again starts its copy afresh, so it holds the last creation's bytes
      // alone.
      bytes.clear();
      createdAs_[created] = &bytes;
    }
    return created;
  }
  return -1;
}

// --- resources and alerts -----------------------------------------------------------

ModuleInstance AppHost::GetResourceModule() { return currentModule_; }

void AppHost::SetResourceModule(ModuleInstance module) { currentModule_ = module; }

int16_t AppHost::ShowAlert(int16_t, int16_t, int16_t list, int16_t index, int16_t) {
  char text[kListStringBytes];
  GetListString(text, list, index);
  if (frontEnd_ == nullptr) return 1;
  return static_cast<int16_t>(frontEnd_->Alert(Utf8From1252(text), 2));
}

int16_t AppHost::MessageBox(WindowRef, const char* text, const char* caption, uint16_t style) {
  // The icon is a field of the style, not separate flags: in the Windows values exclamation (0x30)
  // contains the bit of hand (0x10), so the masked field is compared whole. The failure is kept
  // even without a front end, and a later one replaces it.
  if ((style & MB_ICONMASK) == MB_ICONHAND || (style & MB_ICONMASK) == MB_ICONEXCLAMATION) {
    moduleFailure_ = Utf8From1252(text);
  }
  if (frontEnd_ != nullptr) {
    frontEnd_->Message(Utf8From1252(text), caption == nullptr ? "Error" : Utf8From1252(caption), style);
  }
  return 1;
}

// --- system services ------------------------------------------------------------------

void AppHost::AnsiUpperBuff(char* text, uint32_t length) {
  // Every byte of a list passes through here, and nearly all are ASCII:
  // eight at a time while they are, by the character set's table otherwise.
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x80 * kOnes;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text + i, 8);
    if ((word & kHighBits) != 0) {
      UpperCase1252(text + i, 8);
      continue;
    }
    // Bytes below 0x80 take these sums without a carry into the next byte;
    // the high bit then tells "at least 'a'" and "past 'z'".
    uint64_t fromA = word + (0x80 - 'a') * kOnes;
    uint64_t pastZ = word + (0x80 - 'z' - 1) * kOnes;
    // Marks the bytes from 'a' to 'z' with their high bit. 'k' (0x6B) gives 0x8A and 0x70, so it
    // is marked and loses 0x20 to become 'K' (0x4B); '{' (0x7B) gives 0x9A and 0x80 and stays.
    uint64_t lowerCase = fromA & ~pastZ & kHighBits;
    word -= lowerCase >> 2;  // 0x80 >> 2: the 0x20 between 'a' and 'A'
    std::memcpy(text + i, &word, 8);
  }
  // The last bytes, seven at most, which do not fill a word.
  UpperCase1252(text + i, length - i);
}

int32_t AppHost::lstrlen(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

char* AppHost::lstrcpy(char* destination, const char* source) {
  return static_cast<char*>(std::memmove(destination, source, std::strlen(source) + 1));
}

char* AppHost::lstrcat(char* destination, const char* source) {
  // The length is taken before anything moves, and memmove allows overlap, so a string can be
  // appended to itself. The destination must have room for both texts and the NUL.
  std::memmove(destination + std::strlen(destination), source, std::strlen(source) + 1);
  return destination;
}

int32_t AppHost::lstrcmpi(const char* a, const char* b) {
  // Reel names are compared by the thousand and often share
  // their first bytes: equal bytes are equal in any case, without the table.
  while (*a == *b && *a != '\0') {
    ++a;
    ++b;
  }
  // Gets the rest from the first difference, or two empty strings when all was equal: for "REEL01"
  // and "REEL02" only "1" and "2" are left to compare.
  return CompareIgnoringCase1252(a, b);
}

bool AppHost::IsDBCSLeadByte(uint8_t byte) { return IsLeadByte(byte); }
