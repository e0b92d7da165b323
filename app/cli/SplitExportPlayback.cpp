#include "app/cli/SplitExportPlayback.h"

#include <utility>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/InputParts.h"

namespace {

/// The input a part's list is compared with: the part's own project, named
/// as the whole timeline names its tracks and clips (a part keeps the ids
/// of what it holds whole).
Result<ExportInput> PartInput(const ExportInput& input, const ProjectParts& project, const RecordSpan& span) {
  Result<LoadedProject> loaded = LoadPart(project.PartText(span.from, span.to), input);
  if (!Succeeded(loaded)) return FailureOf(loaded);
  // Only the project, the defaults (the start) and the names are compared.
  return ExportInput{std::move(std::get<LoadedProject>(loaded)),
                     input.defaults,
                     {},
                     std::nullopt,
                     {},
                     input.format,
                     nullptr,
                     input.words,
                     std::nullopt};
}

}  // namespace

int VerifySplit(const ExportOptions& options, const ExportInput& input, const ProjectParts& project,
                const std::vector<WrittenPart>& parts, const Warnings& found,
                std::vector<ExportPlayback>* playbacks, std::ostream& err) {
  PlayedDifferences all;
  for (const WrittenPart& written : parts) {
    Result<ExportInput> part = PartInput(input, project, written.span);
    if (!Succeeded(part)) return Fail(err, FailureOf(part));
    ExportPlayback playback{
        true, std::nullopt,
        VerifyListBytes(std::get<ExportInput>(part), written.lists, written.answers, false, written.with)};
    LeaveOutSaid(found, &playback.differences);
    // Said with the part's record times; counted, as the layout's warnings
    // are, from the whole timeline's start.
    for (PlayedDifference difference : playback.differences) {
      difference.start += written.span.from;
      difference.end += written.span.from;
      all.push_back(std::move(difference));
    }
    playbacks->push_back(std::move(playback));
  }
  return ReportDifferences(options, input.words ? &*input.words : nullptr, found, all, err);
}
