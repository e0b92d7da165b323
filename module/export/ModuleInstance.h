#pragma once
// The module's instance handle, written once when the module is loaded.

#include "module/host/HostTypes.h"

extern ModuleInstance moduleInstance;
