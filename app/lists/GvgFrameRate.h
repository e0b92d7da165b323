#pragma once
// The frame rate of a GVG list, found from the list as FrameRateFinding.h
// says: its frame digits, ";" before the frames, and the source and record
// lengths of the lines no PEG record gives a speed.

#include <optional>
#include <string>

#include "app/lists/GvgList.h"
#include "app/text/FrameRateFinding.h"

/// The rate of `list` (read at any rate: only the times as written count;
/// `fileName` names it in messages), as FindFrameRate finds it from the
/// list's clues, `given` overriding.
Result<FoundFrameRate> FindGvgFrameRate(const GvgList& list, const std::string& fileName,
                                        std::optional<int> given, Warnings* warnings);
