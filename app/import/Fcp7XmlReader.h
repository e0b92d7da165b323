#pragma once
// Reads an FCP 7 XML document (<xmeml>, versions 1 to 5) into the editorial
// timeline: a pure function from bytes to the model or to one message; what
// the model cannot carry is left out with a warning. docs/xml.md says what
// is read.

#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/import/XmlDocument.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// The sequence of the xmeml `text` (the first, or the one options name);
/// messages begin with `fileName`. Warnings are appended to `*warnings` (may
/// be null).
Result<EditorialTimeline> ReadFcp7Xml(const std::string& text, const std::string& fileName,
                                      const XmlReadOptions& options, Warnings* warnings);
