/*
 * Defines the single shared instance handle, which starts at zero.
 */
#include "module/host/ModuleInstance.h"

ModuleInstance moduleInstance = 0;
