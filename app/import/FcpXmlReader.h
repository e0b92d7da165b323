#pragma once
// Reads an FCPXML document (<fcpxml>, versions 1.3 to 1.11) into the
// editorial timeline: a pure function from bytes to the model or to one
// message; what the model cannot carry is left out with a warning.
// docs/xml.md says what is read.

#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/import/XmlDocument.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// The project of the FCPXML `text` (the first, or the one options name);
/// messages begin with `fileName`. Warnings are appended to `*warnings` (may
/// be null).
Result<EditorialTimeline> ReadFcpXml(const std::string& text, const std::string& fileName,
                                     const XmlReadOptions& options, Warnings* warnings);
