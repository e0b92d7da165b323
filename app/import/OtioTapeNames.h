#pragma once
// The tape name an OTIO clip gives its source, in its metadata.

#include <optional>
#include <string>

#include "app/import/OtioJson.h"

/// The tape name of a clip: metadata.cmx_3600.reel of the clip, else a
/// field named reel, reel name, tape or tape name (case, blanks, "_" and
/// "-" ignored) in the metadata of the clip or its media reference, at the
/// top or in one of its namespaces; "" when there is none.
std::string OtioTapeName(const OtioNode& clip, const std::optional<OtioNode>& reference);
