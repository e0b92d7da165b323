#pragma once
// The module's exported entry points.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/host/ModuleResources.h"

/// The host's record for one export call (its first three fields are read).
struct ExportRequest {
  ProjectHandle project;      // lock before dereferencing
  int16_t frameRate;          // frames per second
  const char* hostReference;  // the host's name for the project
};

/// One export run; selector 0 only. 0 when done, else the dialog's or the
/// file selection's non-zero result.
int16_t XEXPORT(int16_t selector, ExportRequest** request);

/// The library's exit routine: returns 1.
int16_t WEP(int16_t code);

/// Stores the instance handle; returns 1.
int16_t LibraryInit(ModuleInstance instance);

/// The module's resources, for its host.
const ResourceTable& ModuleResources();
