#pragma once
// The host's services as the module uses them: project tree, memory, strings,
// time codes, files, alerts, dialogs, effect modules and host commands, and
// the platform's system services. The module reaches the outside world
// through nothing else.

#include <cstdint>

#include "module/host/HostTypes.h"

class HostServices {
 public:
  virtual ~HostServices() = default;

  // --- project tree -------------------------------------------------------
  /// The child of `parent` with `tag`: by id when index is -1, else the
  /// index-th such child from 0 (id then -1). 0 when there is none.
  virtual ChunkRef FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) = 0;
  /// Number of children of `parent` with `tag`.
  virtual int32_t CountChunks(ChunkTag tag, ChunkRef parent) = 0;
  /// Copies at most *length payload bytes; *length becomes the bytes copied.
  virtual void ReadChunkData(ChunkRef chunk, void* destination, int32_t* length) = 0;
  /// The chunk's four-character tag (header bytes 8 to 11).
  virtual ChunkTag ChunkTagOf(ChunkRef chunk) = 0;
  /// The chunk's 32-bit header id (header bytes 12 to 15).
  virtual int32_t ChunkIdOf(ChunkRef chunk) = 0;
  virtual void LockProject(ProjectHandle project) = 0;
  virtual void UnlockProject(ProjectHandle project) = 0;

  // --- memory ---------------------------------------------------------------
  /// A block of `size` bytes, or null.
  virtual void* NewBlock(int32_t size) = 0;
  /// A zero-filled block, or null.
  virtual void* NewClearBlock(int32_t size) = 0;
  virtual void FreeBlock(void* block) = 0;
  virtual int32_t GetBlockSize(void* block) = 0;
  /// Grows or shrinks *block in place, never moving it; LastMemoryError tells.
  virtual void ResizeBlock(void** block, int32_t size) = 0;
  /// 0 when the last memory request succeeded.
  virtual int16_t LastMemoryError() = 0;
  virtual void CopyBytes(const void* source, void* destination, int32_t count) = 0;
  virtual void FillBytes(void* destination, int32_t count, uint8_t byte) = 0;
  /// A block reached through a handle (the address of its pointer), or null.
  virtual void** NewHandleBlock(int32_t size) = 0;
  virtual void FreeHandleBlock(void** handle) = 0;

  // --- strings and numbers ---------------------------------------------------
  /// String `index` (from 1) of string list `list` of the current resource
  /// module, NUL-terminated; an empty string when there is none.
  virtual void GetListString(char* destination, int16_t list, int16_t index) = 0;
  /// Decimal digits of `value`, NUL-terminated (at most 12 bytes).
  virtual void NumberToText(int32_t value, char* destination) = 0;
  /// The decimal number at the start of a NUL-terminated text (0 if none).
  virtual int32_t TextToNumber(const char* text) = 0;

  // --- time codes -------------------------------------------------------------
  /// HH:MM:SS:FF and a NUL (12 bytes).
  virtual void FormatTimecode(const TimeRecord* time, char* destination) = 0;
  /// Reads a typed time code for a timebase code (module/host/Timebase.h;
  /// kTimebaseOther: the project's rate).
  virtual void TextToTime(const char* text, TimeRecord* time, int16_t timebase) = 0;
  /// The host's normal form of a time (12 bytes with the NUL).
  virtual void TimeToText(char* text, const TimeRecord* time) = 0;
  virtual void TextToTimeRecord(const char* text, TimeRecord* time, uint8_t dropFrame, int16_t timebase) = 0;

  // --- files -----------------------------------------------------------------------
  /// Writes *count bytes after those written before.
  virtual void WriteFileBytes(FileRef file, int32_t* count, const void* bytes) = 0;
  virtual void CloseFile(FileRef file) = 0;

  // --- resources, alerts, commands ------------------------------------------
  virtual ModuleInstance GetResourceModule() = 0;
  virtual void SetResourceModule(ModuleInstance module) = 0;
  /// A modal alert with a string of a list; 2 when the second button was pressed.
  virtual int16_t ShowAlert(int16_t a, int16_t b, int16_t list, int16_t index, int16_t c) = 0;
  /// The host's alert of one of its own string lists, with a text in it.
  virtual int16_t ShowAlertWithText(int16_t a, int16_t b, int16_t list, int16_t index, int16_t c, int16_t d,
                                    const char* text) = 0;
  virtual void HostCommand(uint32_t kind, int16_t zero, uint32_t secondKind, const char* path,
                           int16_t one) = 0;
  /// Copies one of the host's tables into request->buffer.
  virtual void ReadHostTable(uint32_t code, int16_t zero, HostTableRequest* request) = 0;
  /// Reads (selector 114) or writes (113) a record the host keeps for the module;
  /// on reading 0 when the buffer was filled.
  virtual int16_t SavedRecordIO(uint32_t code, int32_t selector, uint32_t type, int32_t number, void* buffer,
                                int32_t size) = 0;

  // --- effect modules ---------------------------------------------------------
  virtual ModuleFileRef OpenModuleFile(const char* path, int16_t a, int16_t b, int16_t c, int16_t d,
                                       int16_t e) = 0;
  /// Makes the opened module's resources current; 0 or -1 when it cannot.
  virtual ModuleInstance UseModuleFile(ModuleFileRef file) = 0;
  /// A resource of the current resource module, or null.
  virtual ResourceData* GetResourceData(uint32_t type, int16_t number) = 0;
  virtual void ReleaseResourceData(ResourceData* data) = 0;
  virtual void CloseModuleFile(ModuleFileRef file) = 0;

  // --- dialogs ------------------------------------------------------------------
  virtual HostGlobals* GetHostGlobals() = 0;
  virtual int16_t RunModalDialog(int16_t resource, WindowRef owner, DialogProc procedure, intptr_t data,
                                 ModuleInstance module) = 0;
  virtual void BeginHostDialog(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam,
                               int16_t context) = 0;
  virtual void EndHostDialog(WindowRef dialog, int16_t a, int16_t b, int16_t c, int16_t d) = 0;
  virtual void SetDialogData(WindowRef dialog, intptr_t handle) = 0;
  virtual intptr_t GetDialogData(WindowRef dialog) = 0;
  virtual void ClearDialogData(WindowRef dialog) = 0;
  virtual void SetUpDialog(WindowRef dialog) = 0;
  /// The host's text for a host reference (the project's name).
  virtual const char* GetReferenceText(const char* hostReference) = 0;
  /// Adjusts a name text in place, as the host shows names.
  virtual void NormalizeNameText(char* text) = 0;
  /// Copies at most size - 1 characters of the control's text and a NUL.
  virtual void GetControlText(WindowRef dialog, int16_t control, char* text, int32_t size) = 0;
  virtual void SetControlText(WindowRef dialog, int16_t control, const char* text) = 0;
  /// Check state of a check box, or the 0-based selection of a combo box.
  virtual int16_t GetControlValue(WindowRef dialog, int16_t control) = 0;
  virtual void SetControlValue(WindowRef dialog, int16_t control, int16_t value) = 0;
  /// 255 disables, 0 enables.
  virtual void SetControlDisabled(WindowRef dialog, int16_t control, int16_t disabled) = 0;
  virtual void SelectControlText(WindowRef dialog, int16_t control, int16_t first, int16_t last) = 0;
  /// Asks for a file name to save to; non-zero when one was chosen (in path).
  virtual int16_t AskSaveFileName(int16_t a, const uint32_t* fileType, char* path, const char* prompt,
                                  int16_t context) = 0;
  /// Non-zero when the host holds the document at `path`.
  virtual intptr_t FindOpenDocument(const char* path, int16_t a, int16_t b, int16_t c, int16_t d,
                                    int16_t e) = 0;

  // --- system services ------------------------------------------------------------
  /// Upper-cases `length` bytes in place in the 8-bit character set.
  virtual void AnsiUpperBuff(char* text, uint32_t length) = 0;
  virtual int32_t lstrlen(const char* text) = 0;
  virtual char* lstrcpy(char* destination, const char* source) = 0;
  virtual char* lstrcat(char* destination, const char* source) = 0;
  /// <0, 0, >0 comparing two texts without regard to case.
  virtual int32_t lstrcmpi(const char* a, const char* b) = 0;
  virtual bool IsDBCSLeadByte(uint8_t byte) = 0;
  /// Creates or deletes a file by style; negative when that fails.
  virtual FileRef OpenFile(const char* path, uint16_t style) = 0;
  virtual intptr_t SendDlgItemMessage(WindowRef dialog, int16_t control, uint16_t message, uint16_t wParam,
                                      intptr_t lParam) = 0;
  virtual void EndDialog(WindowRef dialog, int16_t result) = 0;
  virtual void MessageBeep(uint16_t kind) = 0;
  virtual WindowRef GetLastActivePopup(WindowRef window) = 0;
  virtual int16_t MessageBox(WindowRef owner, const char* text, const char* caption, uint16_t style) = 0;
};

/// The host the module was loaded by.
HostServices& Host();

/// Binds the module to its host; the host does this before LibraryInit.
void BindHost(HostServices* host);
