#include "app/convert/ProjectJsonWriter.h"

#include "app/project/ProjectFormat.h"

namespace {

/// The fields of `value` in the order the project format lists them, not
/// alphabetically; fields it does not list follow in their own order.
nlohmann::ordered_json InFormatOrder(const nlohmann::json& value) {
  if (value.is_array()) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& element : value) array.push_back(InFormatOrder(element));
    return array;
  }
  if (!value.is_object()) return value;
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const char* key : kProjectKeyOrder) {
    if (value.contains(key)) object[key] = InFormatOrder(value.at(key));
  }
  for (const auto& [key, field] : value.items()) {
    if (!object.contains(key)) object[key] = InFormatOrder(field);
  }
  return object;
}

}  // namespace

std::string ProjectJsonText(const nlohmann::json& project) { return InFormatOrder(project).dump(2) + "\n"; }
