#pragma once
// Reads an OpenTimelineIO JSON document (.otio) into the editorial timeline:
// a pure function from bytes to the model or to one message with the JSON
// path (or line and column) of the fault; what the model cannot carry is
// left out with a warning.

#include <optional>
#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

struct OtioReadOptions {
  /// In a SerializableCollection: the timeline of this name (else the first).
  std::optional<std::string> timelineName;
  /// The rate it will be laid out at (--frame-rate); none for the timeline's own.
  std::optional<int> frameRate;
};

/// The timeline of the OTIO JSON `text`; messages begin with `fileName`.
/// Warnings are appended to `*warnings` (may be null).
Result<EditorialTimeline> ReadOtio(const std::string& text, const std::string& fileName,
                                   const OtioReadOptions& options, Warnings* warnings);
