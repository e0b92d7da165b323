#pragma once
// What OTIO's published serialized schema says of the objects gvedl writes:
// for each schema, the fields it has and the JSON type each holds. A test
// checks written timelines against it without an OTIO installation.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Every fault of `document` against the schema: an object of a schema the
/// table does not hold, a field it requires missing or of the wrong type, a
/// field the schema does not have. "Clip.1.source_range", "Transition.1 has parameters".
std::vector<std::string> OtioSchemaFaults(const nlohmann::json& document);
