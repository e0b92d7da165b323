#include "app/cli/InputParts.h"

#include <string>

#include "app/files/InputFile.h"

Result<nlohmann::json> DocumentOf(const ExportOptions& options, const ExportInput& input) {
  if (!input.document.is_null() && !input.document.is_discarded()) return input.document;
  Result<std::string> text =
      ReadInputText(options.project, options.maxProjectSize.value_or(kDefaultMaxProjectBytes),
                    InputKind{"project file", "--max-project-size", true});
  if (!Succeeded(text)) return InputFailure(options.project + ": " + FailureOf(text).message);
  return nlohmann::json::parse(std::get<std::string>(text));
}

Result<LoadedProject> LoadPart(const nlohmann::json& document, const ExportInput& input) {
  Result<LoadedProject> part = LoadLaidOutProject(document.dump(), input.project.name);
  if (Succeeded(part)) std::get<LoadedProject>(part).name = input.project.name;
  return part;
}
