#pragma once
// One run of the export module in our host, and what the host saw of it.

#include <cstdint>
#include <ostream>

#include "app/project/ProjectLoader.h"

class AppHost;
class CommandLineFrontEnd;

/// One run of the module on `project`: its result, 0 when it ran to the end.
int16_t RunModule(AppHost& host, const LoadedProject& project);

/// What a finished run came to, before anything is committed: kWritten when
/// it ended well, else the exit status with its one line on `err`.
int RunFailure(AppHost& host, const CommandLineFrontEnd& frontEnd, int16_t result, std::ostream& err);

/// The exit status of a finished run: its failure, else the staged outputs
/// committed. Nothing is printed for a run that ends well.
int Outcome(AppHost& host, const CommandLineFrontEnd& frontEnd, int16_t result, std::ostream& err);
