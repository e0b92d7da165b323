#include "app/cli/InputParts.h"

#include <simdjson.h>

#include <string>

#include "app/files/InputFile.h"

namespace {

/// A document read by simdjson as nlohmann's: the same values, made in a
/// fraction of the time nlohmann's own parser takes for a long timeline.
nlohmann::json DocumentOfElement(simdjson::dom::element element) {
  switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
      nlohmann::json array = nlohmann::json::array();
      for (simdjson::dom::element value : element.get_array()) array.push_back(DocumentOfElement(value));
      return array;
    }
    case simdjson::dom::element_type::OBJECT: {
      nlohmann::json object = nlohmann::json::object();
      for (simdjson::dom::key_value_pair field : element.get_object()) {
        object[std::string(field.key)] = DocumentOfElement(field.value);
      }
      return object;
    }
    case simdjson::dom::element_type::INT64:
      return element.get_int64().value();
    case simdjson::dom::element_type::UINT64:
      return element.get_uint64().value();
    case simdjson::dom::element_type::DOUBLE:
      return element.get_double().value();
    case simdjson::dom::element_type::STRING:
      return std::string(element.get_string().value());
    case simdjson::dom::element_type::BOOL:
      return element.get_bool().value();
    case simdjson::dom::element_type::NULL_VALUE:
      break;
  }
  return nullptr;
}

}  // namespace

Result<nlohmann::json> DocumentOf(const ExportOptions& options, const ExportInput& input) {
  if (!input.document.is_null() && !input.document.is_discarded()) return input.document;
  // The project file was loaded already: it is well-formed JSON of bounded depth.
  Result<simdjson::padded_string> bytes =
      ReadInputFileBytes(options.project, options.maxProjectSize.value_or(kDefaultMaxProjectBytes),
                         InputKind{"project file", "--max-project-size", true});
  if (!Succeeded(bytes)) return InputFailure(options.project + ": " + FailureOf(bytes).message);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(std::get<simdjson::padded_string>(bytes)).get(root) != simdjson::SUCCESS) {
    return InputFailure(options.project + ": changed while it was read");
  }
  return DocumentOfElement(root);
}

Result<LoadedProject> LoadPart(const nlohmann::json& document, const ExportInput& input) {
  Result<LoadedProject> part = LoadLaidOutProject(document.dump(), input.project.name);
  if (Succeeded(part)) std::get<LoadedProject>(part).name = input.project.name;
  return part;
}
