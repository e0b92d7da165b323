#include "app/cli/ExportVerification.h"

#include <algorithm>
#include <iostream>

#include "app/cli/AudioChoice.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ListVerification.h"
#include "app/cli/WarningReport.h"
#include "app/files/StagedOutputs.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/settings/SettingsStore.h"
#include "app/text/MessageText.h"
#include "app/verify/LayoutWarned.h"

DialogAnswers AnswersTaken(const ExportOptions& options, AppHost& host) {
  DialogAnswers answers = options.answers;
  if (!answers.audioProcessing) {
    // Nothing given or remembered (or --no-remember): the dialog's first choice, audio follows video.
    std::optional<EdlOutputChoices> taken = host.Settings().RememberedChoices();
    answers.audioProcessing = taken ? taken->audioProcessing : kAudioFollows;
  }
  return answers;
}

namespace {

bool Allowed(const ExportOptions& options, const std::string& kind) {
  return std::find(options.allow.begin(), options.allow.end(), kind) != options.allow.end();
}

}  // namespace

std::string AllowProblem(const std::vector<std::string>& allow) {
  for (const std::string& word : allow) {
    if (IsDifferenceKind(word)) continue;
    std::string kinds;
    for (const DifferenceKind& kind : DifferenceKinds())
      kinds += (kinds.empty() ? "" : ", ") + std::string(kind.word);
    return QuoteForMessage(word) + " is no kind of difference (" + kinds + ")";
  }
  return "";
}

int VerifyExport(const ExportOptions& options, const ExportInput& input, const Warnings& found, AppHost& host,
                 ExportPlayback* playback, std::ostream& err) {
  playback->lists = ReadBackWritten(host, input.project.frameRate);
  // What was read back is all that is needed of them from here on; the
  // comparison's runs can take their memory.
  host.ReleaseBytesWritten();
  if (playback->lists) {
    const ListsReadBack& lists = *playback->lists;
    playback->differences =
        VerifyReadList(input, lists.edl.list.main, lists.Dubs(), AnswersTaken(options, host),
                       options.interactive, WrittenWith(host.Settings().WipeCodes(), &host.Effects()));
    playback->verified = true;
    LeaveOutSaid(found, &playback->differences);
  }
  return ReportDifferences(options, input.words ? &*input.words : nullptr, found, playback->differences, err);
}

void LeaveOutSaid(const Warnings& found, PlayedDifferences* differences) {
  // The project's checks have said it already, naming the reels.
  if (std::any_of(found.begin(), found.end(), [](const Warning& w) { return w.kind == "reel-collision"; })) {
    std::erase_if(*differences, [](const PlayedDifference& d) { return d.kind == "reel-shared"; });
  }
}

int ReportDifferences(const ExportOptions& options, const TimelineWords* words, const Warnings& found,
                      const PlayedDifferences& differences, std::ostream& err) {
  Warnings refused, accepted;
  for (const PlayedDifference& difference : differences) {
    bool refuse = options.strict && !Allowed(options, difference.kind);
    // What the layout's warnings said of the same stretch is not said twice;
    // it still counts, and a refusal still names it.
    if (!refuse && words != nullptr && LayoutWarned(difference, *words)) continue;
    (refuse ? refused : accepted).push_back({difference.kind, difference.message});
  }
  // The warnings' file is a file too: a dry run makes none.
  if (options.warningsJson && !options.dryRun) {
    if (Result<Done> written = WriteWarningsJson(*options.warningsJson, found, differences, std::cout);
        !Succeeded(written)) {
      err << "gvedl: " << FailureOf(written).message << "\n";
      return kNotWritten;
    }
  }
  if (!ReportWarnings(refused, true, err)) return kBadInput;
  ReportWarnings(accepted, false, err);
  return kWritten;
}

void PrintPlaybackSummary(const ExportPlayback& playback, const std::string& edlPath, std::ostream& err) {
  if (!playback.verified) return;
  std::string name =
      edlPath == kStandardOutputName ? "the EDL on standard output" : EscapeForMessage(edlPath);
  err << "gvedl: " << name << ": " << DifferenceSummary(playback.differences) << "\n";
}
