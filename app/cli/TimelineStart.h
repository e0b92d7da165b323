#pragma once
// The start an imported timeline gives its list. One close after midnight
// is warned about: an edit controller rolls back several seconds before
// each edit, and before the first one that would cross midnight, which most
// cannot. The default start is never advised: it needs no option.

#include <string>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/text/Warnings.h"

/// Seconds of pre-roll a list's first edit needs before it.
inline constexpr int kPreRollSeconds = 30;

/// Appends to `*warnings` a warning when the start taken from the timeline
/// (none given with --start) is less than kPreRollSeconds after midnight.
void AddPreRollWarning(const DialogAnswers& given, const TimelineDefaults& defaults, Warnings* warnings);

/// Whether `text` ("01:00:00:00", or "01:00:00;00" under drop frame) is the
/// start an export takes when --start is not given.
bool IsDefaultStart(const std::string& text);
