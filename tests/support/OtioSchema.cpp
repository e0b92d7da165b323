/*
 * Walks a JSON document depth first and compares each object that carries an OTIO_SCHEMA key with
 * a table of known schemas. Check does the walking and CheckObject the comparing. Both append to
 * one list, so a fault does not stop the walk, and an object's own faults come before those of its
 * children.
 */
#include "tests/support/OtioSchema.h"

#include <map>
#include <set>

namespace {

using Json = nlohmann::json;

/// A schema's fields: each it requires with its type ("time", "range" and
/// "range?" for a RationalTime, a TimeRange and a TimeRange or null), and
/// those it may have besides.
struct SchemaFields {
  std::map<std::string, std::string> required;
  std::set<std::string> optional;
};

const std::map<std::string, SchemaFields>& Schemas() {
  // Fields shared by the schemas built with the helper below. RationalTime.1 and TimeRange.1 do
  // not use it, so they need neither a name nor metadata.
  static const std::map<std::string, std::string> kNamed = {{"name", "string"}, {"metadata", "object"}};
  auto with = [](std::map<std::string, std::string> fields) {
    // insert leaves a key that is already there alone, so a type given by the schema itself would
    // win over the shared one.
    fields.insert(kNamed.begin(), kNamed.end());
    return fields;
  };
  static const std::map<std::string, SchemaFields> schemas = {
      {"Timeline.1", {with({{"tracks", "object"}}), {"global_start_time"}}},
      {"Stack.1",
       {with({{"children", "array"}, {"effects", "array"}, {"markers", "array"}, {"source_range", "range?"}}),
        {"enabled"}}},
      {"Track.1",
       {with({{"children", "array"},
              {"effects", "array"},
              {"markers", "array"},
              {"kind", "string"},
              {"source_range", "range?"}}),
        {"enabled"}}},
      {"Clip.1",
       {with({{"effects", "array"},
              {"markers", "array"},
              {"media_reference", "object"},
              {"source_range", "range"}}),
        {"enabled"}}},
      {"Gap.1", {with({{"effects", "array"}, {"markers", "array"}, {"source_range", "range"}}), {"enabled"}}},
      {"Transition.1",
       {with({{"transition_type", "string"}, {"in_offset", "time"}, {"out_offset", "time"}}), {}}},
      {"ExternalReference.1",
       {with({{"target_url", "string"}, {"available_range", "range?"}}), {"available_image_bounds"}}},
      {"GeneratorReference.1",
       {with({{"generator_kind", "string"}, {"parameters", "object"}, {"available_range", "range?"}}),
        {"available_image_bounds"}}},
      {"LinearTimeWarp.1", {with({{"effect_name", "string"}, {"time_scalar", "number"}}), {"enabled"}}},
      {"Marker.2", {with({{"marked_range", "range"}, {"color", "string"}}), {"comment"}}},
      {"RationalTime.1", {{{"rate", "number"}, {"value", "number"}}, {}}},
      {"TimeRange.1", {{{"start_time", "time"}, {"duration", "time"}}, {}}},
  };
  return schemas;
}

// What falls through to the last line is "range", or a "range?" that is not null. Times and ranges
// are judged by their schema name alone; their own fields are compared when Check reaches them.
bool HasType(const Json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "number") return value.is_number();
  if (type == "time") return value.is_object() && value.value("OTIO_SCHEMA", "") == "RationalTime.1";
  if (type == "range?" && value.is_null()) return true;
  return value.is_object() && value.value("OTIO_SCHEMA", "") == "TimeRange.1";
}

void CheckObject(const Json& value, std::vector<std::string>& faults) {
  // The key must be present, since at throws without it; Check tests for it before calling.
  std::string schema = value.at("OTIO_SCHEMA");
  auto found = Schemas().find(schema);
  if (found == Schemas().end()) {
    faults.push_back(schema + " is no schema of the table");
    // With no table entry there are no fields to compare, but Check still goes on into the
    // object's children.
    return;
  }
  const SchemaFields& fields = found->second;
  for (const auto& [field, type] : fields.required) {
    // A missing field and one of the wrong type give the same entry. A Clip.1 with a null
    // source_range gives "Clip.1.source_range", as its type is "range", while a Track.1 may hold
    // null there.
    if (!value.contains(field) || !HasType(value.at(field), type)) faults.push_back(schema + "." + field);
  }
  for (const auto& [key, field] : value.items()) {
    if (key != "OTIO_SCHEMA" && fields.required.count(key) == 0 && fields.optional.count(key) == 0)
      faults.push_back(schema + " has " + key);
  }
}

void Check(const Json& value, std::vector<std::string>& faults) {
  if (value.is_array()) {
    for (const Json& element : value) Check(element, faults);
    return;
  }
  if (!value.is_object()) return;
  if (value.contains("OTIO_SCHEMA")) CheckObject(value, faults);
  // Metadata and a generator's parameters are free dictionaries.
  for (const auto& [key, field] : value.items()) {
    if (key != "metadata" && key != "parameters") Check(field, faults);
  }
}

}  // namespace

std::vector<std::string> OtioSchemaFaults(const nlohmann::json& document) {
  std::vector<std::string> faults;
  Check(document, faults);
  return faults;
}
