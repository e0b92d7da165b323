#pragma once
// The frame rate of a CMX 3600 list, found from the list (FrameRateFinding.h
// says how): its frame digits, FCM: DROP FRAME or ";" before the frames, and
// the source and record lengths of events without a speed (M2) line.

#include <optional>
#include <string>

#include "app/text/FrameRateFinding.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// The rate a list is read at.
using CmxFrameRate = FoundFrameRate;

/// The rate of the list `text` (`fileName` names it in messages). With
/// `given` (--frame-rate), that rate; only a list made at 50 (or at 59.94
/// or 60) given 25 (30) is read at its own rate and re-timed to the one
/// given. Without it, the rate the list shows: where several of 24, 25 and
/// 30 fit it alike it is read at 30 with a warning to `*warnings` (may be
/// null); where what it shows contradicts itself, or it was made at 50, 59.94
/// or 60, a failure naming the lines.
Result<CmxFrameRate> FindCmxFrameRate(const std::string& text, const std::string& fileName,
                                      std::optional<int> given, Warnings* warnings);
