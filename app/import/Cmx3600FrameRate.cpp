#include "app/import/Cmx3600FrameRate.h"

#include <cctype>
#include <set>
#include <string_view>
#include <vector>

#include "app/import/Cmx3600Lines.h"

namespace {

/// The seconds and frames of a time code as written, or nothing.
std::optional<TimecodeFields> FieldsOf(const std::string& text) {
  if (!IsCmxTimecode(text)) return std::nullopt;
  return ParseTimecode(text);
}

bool IsBlack(const std::string& reel) {
  std::string upper;
  for (char c : reel) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "BL" || upper == "BLK";
}

/// Gathers what a list shows of its rate. An event's speed (M2) line comes
/// after its event lines, so their lengths are weighed once all is read.
class RateEvidence {
 public:
  explicit RateEvidence(const std::string& text) {
    for (std::string_view raw : CmxLinesOf(text)) {
      ++lineNumber_;
      Take(ReadCmxLine(std::string(raw)));
    }
    for (const TimedLine& timed : lines_) {
      if (timed.black || timed.dropFrame || speeded_.contains(timed.event)) continue;
      clues_.AddLengths(timed.line, timed.times);
    }
  }

  const FrameRateClues& Clues() const { return clues_; }

 private:
  struct TimedLine {
    int line;
    size_t event;  // the event's place in the list
    bool dropFrame;
    bool black;                       // of reel BL or BLK: its lengths do not count
    FrameRateClues::LineTimes times;  // as written; none read for black
  };

  void Take(const CmxLine& line) {
    switch (line.kind) {
      case CmxLineKind::kFrameCodeMode:
        dropMode_ = line.text == "DROP";
        if (dropMode_) clues_.AddDropFrame(lineNumber_);
        return;
      case CmxLineKind::kEvent:
        TakeEvent(line.event);
        return;
      case CmxLineKind::kSpeed:
        TakeTime(line.speed.time);
        if (!lines_.empty()) speeded_.insert(lines_.back().event);
        return;
      case CmxLineKind::kSplit:
        TakeTime(line.split.delay);
        return;
      default:
        return;
    }
  }

  void TakeEvent(const CmxEventFields& fields) {
    if (lines_.empty() || lastNumber_ != fields.number) ++events_;
    lastNumber_ = fields.number;
    bool dropFrame = dropMode_;
    for (const std::string& time : fields.times) dropFrame = TakeTime(time) || dropFrame;
    TimedLine timed{lineNumber_, events_, dropFrame, IsBlack(fields.reel), {}};
    for (size_t k = 0; k < timed.times.size() && !timed.black; ++k)
      timed.times[k] = FieldsOf(fields.times[k]);
    lines_.push_back(timed);
  }

  /// Notes the frame digits of `time`; whether it is marked drop frame.
  bool TakeTime(const std::string& time) {
    std::optional<TimecodeFields> fields = FieldsOf(time);
    if (!fields) return false;
    clues_.AddTime(lineNumber_, *fields);
    bool marked = time[8] == ';' || time[8] == '.';
    if (marked) clues_.AddDropFrame(lineNumber_);
    return marked;
  }

  int lineNumber_ = 0;
  bool dropMode_ = false;
  size_t events_ = 0;
  std::string lastNumber_;
  std::vector<TimedLine> lines_;
  std::set<size_t> speeded_;  // events with an M2 line
  FrameRateClues clues_;
};

}  // namespace

Result<CmxFrameRate> FindCmxFrameRate(const std::string& text, const std::string& fileName,
                                      std::optional<int> given, Warnings* warnings) {
  return FindFrameRate(RateEvidence(text).Clues(), fileName, given, warnings);
}
