/*
 * Collects evidence of the frame rate from the events of a list and leaves the decision to
 * FindFrameRate. The main section and then any B-reel section feed the same clue store, first with
 * single times, then with whole lines whose lengths can be compared. Times are parsed again from
 * their text, so frame counts worked out at the list's assumed rate have no influence.
 */
#include "app/lists/GvgFrameRate.h"

namespace {

/// Gathers what the lines of one section show of the rate.
class GvgRateClues {
 public:
  explicit GvgRateClues(FrameRateClues& clues) : clues_(clues) {}

  void Take(const GvgSection& section) {
    for (const GvgEvent& event : section.events) {
      if (event.outgoing) TakeLine(*event.outgoing, event);
      TakeLine(event.edit, event);
      if (event.key) TakeLine(*event.key, event);
      for (const GvgSubEvent& sub : event.subEvents) TakeTime(sub.line, sub.source);
    }
  }

 private:
  void TakeLine(const GvgEventLine& line, const GvgEvent& event) {
    FrameRateClues::LineTimes times;
    bool dropFrame = false;
    const GvgTime* fields[] = {&line.sourceIn, &line.sourceOut, &line.recordIn, &line.recordOut};
    for (size_t k = 0; k < times.size(); ++k) {
      times[k] = TakeTime(line.line, *fields[k]);
      dropFrame = dropFrame || (times[k] && times[k]->dropSeparator);
    }
    // The line's single times are already counted here; only its lengths are withheld. One ";"
    // among the four fields is enough for that.
    if (dropFrame || line.reel == "BLK" || event.GivesSpeed(line.reel)) return;
    clues_.AddLengths(line.line, times);
  }

  std::optional<TimecodeFields> TakeTime(int32_t line, const GvgTime& time) {
    std::optional<TimecodeFields> fields = ParseTimecode(time.text);
    // Only the full HH:MM:SS:FF a list writes counts: a field that is none is the reader's to name.
    if (time.text.size() != 11) fields.reset();
    if (fields) clues_.AddTime(line, *fields);
    // An unusable field returns empty, which leaves its slot in the line's times empty too.
    return fields;
  }

  FrameRateClues& clues_;
};

}  // namespace

Result<FoundFrameRate> FindGvgFrameRate(const GvgList& list, const std::string& fileName,
                                        std::optional<int> given, Warnings* warnings) {
  FrameRateClues clues;
  GvgRateClues gathered(clues);
  gathered.Take(list.main);
  if (list.bReel) gathered.Take(*list.bReel);
  return FindFrameRate(clues, fileName, given, warnings);
}
