#pragma once
// The module's instance handle lives beside the host interface.

#include "module/host/ModuleInstance.h"
