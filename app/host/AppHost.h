#pragma once
// Our host: everything the module calls the host or the platform. It keeps
// the project's chunk tree, the memory, the files and the module resources,
// and hands everything a person must see or answer to its front end.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/chunks/ChunkStore.h"
#include "app/dialogs/OutputRole.h"
#include "app/files/StagedOutputs.h"
#include "app/host/HostMemory.h"
#include "module/host/HostServices.h"
#include "module/host/ModuleResources.h"

// Only named here, so code that includes this header must include the matching header itself
// before it can use what Settings(), Effects() or Dialogs() returns.
class DialogManager;
class EffectModules;
class FrontEnd;
class SettingsStore;

/// What our host says of an output that names the project it holds open.
std::string HeldDocumentMessage(const std::string& path);

/// An output file of the run, finished: handed over by the module, or made
/// by the command beside it.
struct FinishedFile {
  std::string path;  // UTF-8, as chosen; "-" for standard output
  OutputRole role;
};

class AppHost : public HostServices {
 public:
  AppHost();
  /// A host whose outputs are written through `system` (a run that writes nothing holds them).
  explicit AppHost(FileSystem& system);
  ~AppHost() override;
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // --- wiring -----------------------------------------------------------
  void SetFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  // Null until SetFrontEnd is called, and null is a working state: alerts then answer 1 and a
  // Save-as prompt counts as cancelled.
  FrontEnd* GetFrontEnd() const { return frontEnd_; }
  /// The open project: its tree, frame rate, the host's name for it and the
  /// file it was loaded from (which the host holds open).
  void SetProject(ChunkStore* project, int frameRate, std::string name, std::string path);
  // 30 until SetProject gives another rate.
  int ProjectRate() const { return projectRate_; }
  const std::string& ProjectName() const { return projectName_; }
  // While this is empty, FindOpenDocument reports no path as held.
  const std::string& ProjectPath() const { return projectPath_; }
  /// Registers a module's resources; its instance handle.
  ModuleInstance LoadModule(const ResourceTable* resources);
  /// A resource of a loaded module, or null.
  const ResourceEntry* FindResource(ModuleInstance module, uint32_t type, int16_t id) const;

  HostMemory& Memory() { return memory_; }
  StagedOutputs& Files() { return files_; }
  ChunkStore* Project() { return project_; }
  SettingsStore& Settings() { return *settings_; }
  EffectModules& Effects() { return *effects_; }
  DialogManager& Dialogs() { return *dialogs_; }

  /// The files finished so far, in the order they were finished (the module
  /// hands over a separate B-reel list before its EDL); whether they were
  /// written fully is Files()' to say.
  const std::vector<FinishedFile>& Finished() const { return finished_; }
  /// The finished file of `role`, or null.
  const FinishedFile* FinishedOf(OutputRole role) const;
  /// Keeps a file the command finished itself (the picture).
  void AddFinished(FinishedFile file) { finished_.push_back(std::move(file)); }
  /// Every byte the module wrote to the output it last created as `path`
  /// (UTF-8, as finished files name it), so that a list can be read back
  /// before it is committed; null when it created none of that name.
  const std::string* BytesWritten(const std::string& path) const;
  /// Frees the bytes kept of every output, once they have been read back;
  /// BytesWritten() then finds none.
  void ReleaseBytesWritten() { std::map<std::string, std::string>().swap(written_); }
  /// Takes the separate B-reel lists that hold nothing (no event went to
  /// the B-reel) out of the outputs before they are committed: no such file
  /// is made, and an older file of that name stays as it was. See Unwritten().
  void DropEmptyBReelLists();
  /// The paths of the B-reel lists DropEmptyBReelLists() took out.
  const std::vector<std::string>& Unwritten() const { return unwritten_; }

  /// The text (UTF-8) of the last message box with the hand or exclamation
  /// icon, which says that the module could not complete what it was doing;
  /// nothing while none was shown.
  const std::optional<std::string>& ModuleFailure() const { return moduleFailure_; }
  /// Why changes made in the dialogs (the wipe codes) could not be kept in
  /// the settings folder, one line each; the EDL is written all the same.
  const std::vector<std::string>& SettingsNotKept() const { return settingsNotKept_; }
  void ClearFailure() { moduleFailure_.reset(); }

  // --- project tree ---------------------------------------------------------
  ChunkRef FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) override;
  int32_t CountChunks(ChunkTag tag, ChunkRef parent) override;
  void ReadChunkData(ChunkRef chunk, void* destination, int32_t* length) override;
  ChunkTag ChunkTagOf(ChunkRef chunk) override;
  int32_t ChunkIdOf(ChunkRef chunk) override;
  void LockProject(ProjectHandle project) override;
  void UnlockProject(ProjectHandle project) override;

  // --- memory -------------------------------------------------------------------
  void* NewBlock(int32_t size) override;
  void* NewClearBlock(int32_t size) override;
  void FreeBlock(void* block) override;
  int32_t GetBlockSize(void* block) override;
  void ResizeBlock(void** block, int32_t size) override;
  int16_t LastMemoryError() override;
  // Source comes first and destination second, the reverse of memmove.
  void CopyBytes(const void* source, void* destination, int32_t count) override;
  // Count comes before the byte value, the reverse of memset; swapped arguments would still
  // compile.
  void FillBytes(void* destination, int32_t count, uint8_t byte) override;
  // Pair this with FreeHandleBlock. FreeBlock on the handle alone would release only the small
  // pointer block and lose the data block behind it.
  void** NewHandleBlock(int32_t size) override;
  void FreeHandleBlock(void** handle) override;

  // --- strings, numbers, time codes -------------------------------------------------
  void GetListString(char* destination, int16_t list, int16_t index) override;
  void NumberToText(int32_t value, char* destination) override;
  int32_t TextToNumber(const char* text) override;
  // Same result as TimeToText, which forwards here with the arguments the other way round.
  void FormatTimecode(const TimeRecord* time, char* destination) override;
  void TextToTime(const char* text, TimeRecord* time, int16_t timebase) override;
  void TimeToText(char* text, const TimeRecord* time) override;
  // Unlike TextToTime, this can yield a drop-frame time, but only when dropFrame is exactly 1 and
  // the rate comes to 30.
  void TextToTimeRecord(const char* text, TimeRecord* time, uint8_t dropFrame, int16_t timebase) override;

  // --- files --------------------------------------------------------------------------
  void WriteFileBytes(FileRef file, int32_t* count, const void* bytes) override;
  void CloseFile(FileRef file) override;

  // --- resources, alerts, commands -------------------------------------------------
  ModuleInstance GetResourceModule() override;
  // Changes what GetListString and ShowAlert read. Code that switches modules for a while should
  // save GetResourceModule() first and put it back.
  void SetResourceModule(ModuleInstance module) override;
  int16_t ShowAlert(int16_t a, int16_t b, int16_t list, int16_t index, int16_t c) override;
  int16_t ShowAlertWithText(int16_t a, int16_t b, int16_t list, int16_t index, int16_t c, int16_t d,
                            const char* text) override;
  // `kind` selects the command; a kind it does not know is ignored without any report.
  void HostCommand(uint32_t kind, int16_t zero, uint32_t secondKind, const char* path, int16_t one) override;
  void ReadHostTable(uint32_t code, int16_t zero, HostTableRequest* request) override;
  // One call for both directions: `selector` decides whether `buffer` is filled from the settings
  // or written to them.
  int16_t SavedRecordIO(uint32_t code, int32_t selector, uint32_t type, int32_t number, void* buffer,
                        int32_t size) override;

  // --- effect modules -----------------------------------------------------------------
  ModuleFileRef OpenModuleFile(const char* path, int16_t a, int16_t b, int16_t c, int16_t d,
                               int16_t e) override;
  ModuleInstance UseModuleFile(ModuleFileRef file) override;
  ResourceData* GetResourceData(uint32_t type, int16_t number) override;
  void ReleaseResourceData(ResourceData* data) override;
  void CloseModuleFile(ModuleFileRef file) override;

  // --- dialogs ------------------------------------------------------------------------
  HostGlobals* GetHostGlobals() override;
  // The template is looked up in `module`, which need not be the current resource module.
  int16_t RunModalDialog(int16_t resource, WindowRef owner, DialogProc procedure, intptr_t data,
                         ModuleInstance module) override;
  void BeginHostDialog(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam,
                       int16_t context) override;
  void EndHostDialog(WindowRef dialog, int16_t a, int16_t b, int16_t c, int16_t d) override;
  void SetDialogData(WindowRef dialog, intptr_t handle) override;
  intptr_t GetDialogData(WindowRef dialog) override;
  void ClearDialogData(WindowRef dialog) override;
  void SetUpDialog(WindowRef dialog) override;
  const char* GetReferenceText(const char* hostReference) override;
  void NormalizeNameText(char* text) override;
  void GetControlText(WindowRef dialog, int16_t control, char* text, int32_t size) override;
  void SetControlText(WindowRef dialog, int16_t control, const char* text) override;
  int16_t GetControlValue(WindowRef dialog, int16_t control) override;
  void SetControlValue(WindowRef dialog, int16_t control, int16_t value) override;
  void SetControlDisabled(WindowRef dialog, int16_t control, int16_t disabled) override;
  void SelectControlText(WindowRef dialog, int16_t control, int16_t first, int16_t last) override;
  // `path` goes both ways: it brings the name to offer and receives the accepted one, so it must
  // have room for 260 bytes. It changes only when the result is 1.
  int16_t AskSaveFileName(int16_t a, const uint32_t* fileType, char* path, const char* prompt,
                          int16_t context) override;
  intptr_t FindOpenDocument(const char* path, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) override;

  // --- system services ----------------------------------------------------------------
  void AnsiUpperBuff(char* text, uint32_t length) override;
  // This and the string calls after it keep the Windows names and argument order. They take
  // NUL-terminated text and no size, so a destination must already have room for the result and
  // its NUL.
  int32_t lstrlen(const char* text) override;
  char* lstrcpy(char* destination, const char* source) override;
  char* lstrcat(char* destination, const char* source) override;
  int32_t lstrcmpi(const char* a, const char* b) override;
  bool IsDBCSLeadByte(uint8_t byte) override;
  FileRef OpenFile(const char* path, uint16_t style) override;
  intptr_t SendDlgItemMessage(WindowRef dialog, int16_t control, uint16_t message, uint16_t wParam,
                              intptr_t lParam) override;
  void EndDialog(WindowRef dialog, int16_t result) override;
  void MessageBeep(uint16_t kind) override;
  WindowRef GetLastActivePopup(WindowRef window) override;
  // The result is 1 whatever the style asks for, so a caller cannot learn of any other choice from
  // it.
  int16_t MessageBox(WindowRef owner, const char* text, const char* caption, uint16_t style) override;

 private:
  HostMemory memory_;
  StagedOutputs files_;
  ChunkStore* project_ = nullptr;
  int projectRate_ = 30;
  std::string projectName_;
  std::string projectPath_;
  std::map<ModuleInstance, const ResourceTable*> modules_;
  ModuleInstance currentModule_ = 0;
  ModuleInstance nextInstance_ = 1;
  FrontEnd* frontEnd_ = nullptr;
  // The module asks for the EDL's name first, then the B-reel list's; the
  // names chosen tell the role of each file it hands over.
  int outputsAsked_ = 0;
  std::map<std::string, OutputRole> chosenOutputs_;
  std::vector<FinishedFile> finished_;
  std::map<std::string, std::string> written_;  // the bytes written, by path
  // Each created output's bytes in written_, found without comparing its
  // path on every write; the map's entries stay where they are.
  std::map<FileRef, std::string*> createdAs_;
  std::vector<std::string> unwritten_;  // the B-reel lists DropEmptyBReelLists() took out
  std::optional<std::string> moduleFailure_;
  std::vector<std::string> settingsNotKept_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<EffectModules> effects_;
  std::unique_ptr<DialogManager> dialogs_;
};
