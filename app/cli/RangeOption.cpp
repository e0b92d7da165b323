/*
 * Turns the text of --range into a span of frames, end excluded, and replaces the export's project
 * with the part inside it. CutToRange drives the work: ParseRange checks the text against the
 * uncut timeline, the cut project is loaded, and input and options change after that has
 * succeeded. One RecordClock serves both for reading times and for writing them in messages.
 */
#include "app/cli/RangeOption.h"

#include <optional>

#include "app/cli/InputParts.h"
#include "app/settings/SettingsStore.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

constexpr size_t kTimecodeLength = 11;  // HH:MM:SS:FF

/// The fields of one time code of a range, or why it is none at `rate`.
Result<TimecodeFields> FieldsOf(const std::string& text, int rate, bool dropFrame) {
  std::string why;
  std::optional<TimecodeFields> fields = ParseStrictTimecode(text, &why);
  // `why` holds the failure of either step. A time written with the drop-frame separator is
  // checked as drop-frame even if the clock is not.
  if (fields) why = TimecodeProblem(*fields, rate, dropFrame || fields->dropSeparator);
  if (!why.empty()) return InputFailure(QuoteForMessage(text) + ": " + why);
  return *fields;
}

}  // namespace

std::string RecordClock::Text(int64_t frame) const {
  std::string text = FormatFrames(start + frame, rate, dropFrame);
  if (dropFrame && rate == 30) text[8] = ';';
  return text;
}

bool ListCountsDropFrame(const DialogAnswers& answers, const SettingsStore& settings, int rate) {
  const std::optional<EdlOutputChoices>& remembered = settings.RememberedChoices();
  // With no answer and nothing remembered this is false. The rate test covers both sources, so an
  // explicit yes at 25 still gives false.
  return answers.dropFrame.value_or(remembered && remembered->dropFrame != 0) && rate == 30;
}

RecordClock ClockOf(const ExportInput& input, bool dropFrame) {
  int rate = input.project.frameRate;
  if (input.defaults && input.defaults->startFrame) return {*input.defaults->startFrame, rate, dropFrame};
  return {FramesOf(*ParseTimecode("01:00:00:00"), rate, dropFrame), rate, dropFrame};
}

Result<RecordSpan> ParseRange(const std::string& text, const RecordClock& clock, int32_t end) {
  std::string shown = "--range " + QuoteForMessage(text) + ": ";
  // Both forms take 11 + 1 + 11 = 23 characters. Testing the length first keeps this index and the
  // substr calls below inside the text.
  char separator = text.size() == 2 * kTimecodeLength + 1 ? text[kTimecodeLength] : '\0';
  if (separator != '-' && separator != '+') {
    return InputFailure(shown + "give IN-OUT or IN+DURATION, each as HH:MM:SS:FF");
  }
  Result<TimecodeFields> in = FieldsOf(text.substr(0, kTimecodeLength), clock.rate, clock.dropFrame);
  Result<TimecodeFields> out = FieldsOf(text.substr(kTimecodeLength + 1), clock.rate, clock.dropFrame);
  for (const Result<TimecodeFields>* field : {&in, &out}) {
    if (!Succeeded(*field)) return InputFailure(shown + FailureOf(*field).message);
  }
  const TimecodeFields& first = std::get<TimecodeFields>(in);
  const TimecodeFields& second = std::get<TimecodeFields>(out);
  int64_t day = FramesPerDay(clock.rate, clock.dropFrame);
  // A time of the list, counted from the timeline's start round the clock.
  auto frameOf = [&](const TimecodeFields& fields) {
    int64_t frames = FramesOf(fields, clock.rate, clock.dropFrame || fields.dropSeparator) - clock.start;
    // C++ keeps the sign of a negative remainder, hence the added day. At 25 frames per second
    // with a start of 23:59:00:00 (2158500), 00:00:10:00 (250) gives -2158250, which becomes frame
    // 1750, 70 seconds in.
    return ((frames % day) + day) % day;
  };
  int64_t from = frameOf(first);
  int64_t to = 0;
  if (separator == '+') {
    if (second.dropSeparator) return InputFailure(shown + "a duration counts frames: write it HH:MM:SS:FF");
    // A duration is a plain count, taken without the clock's start or drop-frame: 00:00:10:00 at
    // 30 adds 300 frames.
    to = from + FramesOf(second, clock.rate, false);
  } else {
    to = frameOf(second);
  }
  // `end` is exclusive, so OUT may equal it but IN may not. Passing this test also keeps both
  // values within int32_t, which the casts below need.
  if (from >= end || to > end) {
    return InputFailure(shown + "the timeline runs from " + clock.Text(0) + " to " + clock.Text(end));
  }
  if (to <= from) return InputFailure(shown + "its end is not after its start");
  return RecordSpan{static_cast<int32_t>(from), static_cast<int32_t>(to)};
}

Result<Done> CutToRange(ExportOptions* options, bool startGiven, const RecordClock& clock, ExportInput* input,
                        Warnings* warnings) {
  Result<std::unique_ptr<ProjectParts>> parts = PartsOf(*options, *input);
  if (!Succeeded(parts)) return FailureOf(parts);
  const ProjectParts& project = *std::get<std::unique_ptr<ProjectParts>>(parts);
  Result<RecordSpan> range = ParseRange(*options->range, clock, project.End());
  if (!Succeeded(range)) return FailureOf(range);
  const RecordSpan& span = std::get<RecordSpan>(range);
  std::vector<ShortenedItem> shortened;
  std::string part = project.PartText(span.from, span.to, &shortened);
  Result<LoadedProject> loaded = LoadPart(part, *input);
  if (!Succeeded(loaded)) return FailureOf(loaded);
  input->project = std::move(std::get<LoadedProject>(loaded));
  input->outline.reset();
  input->document = nlohmann::json::parse(part);
  // The clock still counts from the uncut start, so the part keeps its record times: a cut at
  // frame 250, at 25 from 01:00:00:00, starts the list at 01:00:10:00.
  if (!startGiven) options->answers.start = clock.Text(span.from);
  for (const ShortenedItem& item : shortened) {
    std::string code = item.code.empty() ? "" : " " + QuoteForMessage(item.code);
    warnings->push_back(
        {"range-transition", "the transition" + code + " from " + clock.Text(item.start) + " to " +
                                 clock.Text(item.end) + " is cut at the range: it runs from " +
                                 clock.Text(item.keptStart) + " to " + clock.Text(item.keptEnd) + " (" +
                                 std::to_string(item.keptEnd - item.keptStart) + " of its " +
                                 std::to_string(item.end - item.start) + " frames)"});
  }
  return Done{};
}
