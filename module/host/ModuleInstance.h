#pragma once
// The module's instance handle, written once when the module is loaded. It
// sits with the host interface so that every part of the module that makes
// its own resources current (the dialog, the file selection) can reach it.

#include "module/host/HostTypes.h"

extern ModuleInstance moduleInstance;
