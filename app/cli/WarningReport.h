#pragma once
// Prints what an input holds that the EDL will not show: the project checks'
// warnings and the importers' alike, on standard error, before anything is
// written; with --strict every warning is an error.

#include <ostream>

#include "app/text/Warnings.h"

/// Prints `warnings` on `err`: one "gvedl: warning: " line each, grouped by
/// kind in the order the kinds first come, at most 5 of a kind and then one
/// line that counts the rest of it. With `strict` the same lines say
/// "error" and one more says that nothing was written. True when the run may
/// go on: there are no warnings, or `strict` is not set.
bool ReportWarnings(const Warnings& warnings, bool strict, std::ostream& err);
