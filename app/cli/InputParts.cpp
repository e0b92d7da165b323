/*
 * Turns an export's input into a project that can be cut, and loads a cut part back as a project
 * of its own.
 */
#include "app/cli/InputParts.h"

#include <string>

#include "app/files/InputFile.h"

Result<std::unique_ptr<ProjectParts>> PartsOf(const ExportOptions& options, const ExportInput& input) {
  // A null or discarded document holds nothing to cut, so the project file is read instead.
  if (!input.document.is_null() && !input.document.is_discarded()) {
    return std::make_unique<ProjectParts>(input.document);
  }
  Result<std::string> text =
      ReadInputText(options.project, options.maxProjectSize.value_or(kDefaultMaxProjectBytes),
                    InputKind{"project file", "--max-project-size", true});
  if (!Succeeded(text)) return InputFailure(options.project + ": " + FailureOf(text).message);
  std::unique_ptr<ProjectParts> parts = ProjectParts::OfText(std::get<std::string>(text));
  // The project file was loaded already: only a file changed meanwhile is no JSON.
  if (!parts) return InputFailure(options.project + ": changed while it was read");
  return parts;
}

Result<LoadedProject> LoadPart(const std::string& text, const ExportInput& input) {
  Result<LoadedProject> part = LoadLaidOutProject(text, input.project.name);
  // Set after loading, so that the part bears the input's name whatever the loader made of it.
  if (Succeeded(part)) std::get<LoadedProject>(part).name = input.project.name;
  return part;
}
