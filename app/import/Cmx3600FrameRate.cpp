#include "app/import/Cmx3600FrameRate.h"

#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/import/Cmx3600Lines.h"
#include "app/text/TimeCodes.h"

namespace {

using RateSet = std::set<int>;

/// The rates lists are made at (59.94 counts as 60, 29.97 as 30, 23.976 as 24).
const RateSet kListRates = {24, 25, 30, 50, 60};
/// Those a project has: a list at one of the others is read at half its rate.
const RateSet kProjectRates = {24, 25, 30};
constexpr int kDefaultRate = 30;

/// One thing a list shows of its rate: where, what, and the rates it leaves.
struct RateFact {
  int line = 0;
  std::string says;  // "line 9 has frame 27"
  RateSet rates;
  int lines = 1;           // lines that say the same
  bool namesRate = false;  // `says` names the one rate it leaves
};

RateSet Common(const RateSet& a, const RateSet& b) {
  RateSet both;
  for (int rate : a) {
    if (b.contains(rate)) both.insert(rate);
  }
  return both;
}

/// "24, 25 and 30"; 60 stands for 59.94 as well: "50, 59.94 or 60".
std::string RatesText(const RateSet& rates, const char* last) {
  std::vector<std::string> names;
  for (int rate : rates) {
    if (rate == 60) names.emplace_back("59.94");
    names.push_back(std::to_string(rate));
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + names[i];
  }
  return text;
}

/// `fact` with the rates it leaves where it does not name them: "line 9 has frame 27 (30 only)".
std::string Stated(const RateFact& fact) {
  if (fact.namesRate) return fact.says;
  RateSet project = Common(fact.rates, kProjectRates);
  if (project.empty()) return fact.says + " (above 30)";
  return fact.says + " (" + RatesText(project, " or ") + (project.size() == 1 ? " only)" : ")");
}

/// "line 7" or "line 7 and 3 more like it".
std::string LinesText(const RateFact& fact) {
  std::string text = "line " + std::to_string(fact.line);
  if (fact.lines > 1) text += " and " + std::to_string(fact.lines - 1) + " more like it";
  return text;
}

/// The seconds and frames of a time code as written, or nothing.
std::optional<TimecodeFields> FieldsOf(const std::string& text) {
  if (!IsCmxTimecode(text)) return std::nullopt;
  return ParseTimecode(text);
}

int64_t Seconds(const TimecodeFields& t) { return (t.hours * 60 + t.minutes) * 60 + t.seconds; }

bool IsBlack(const std::string& reel) {
  std::string upper;
  for (char c : reel) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "BL" || upper == "BLK";
}

/// The one rate at which the source and record lengths of an event line
/// agree, where it is one a list is made at; nothing where they agree at
/// every rate, at none, or at another.
std::optional<int> RateWhereLengthsAgree(const CmxEventFields& fields) {
  std::optional<TimecodeFields> t[4];
  for (int k = 0; k < 4; ++k) {
    t[k] = FieldsOf(fields.times[k]);
    if (!t[k]) return std::nullopt;
  }
  // A line of no length on either side (an outgoing line, a held source) says nothing.
  if (fields.times[0] == fields.times[1] || fields.times[2] == fields.times[3]) return std::nullopt;
  int64_t seconds = (Seconds(*t[1]) - Seconds(*t[0])) - (Seconds(*t[3]) - Seconds(*t[2]));
  int64_t frames = (t[1]->frames - t[0]->frames) - (t[3]->frames - t[2]->frames);
  if (seconds == 0 || frames % seconds != 0) return std::nullopt;
  int64_t rate = -frames / seconds;
  for (int known : kListRates) {
    if (rate == known) return known;
  }
  return std::nullopt;
}

/// Reads what a list shows of its rate.
class RateEvidence {
 public:
  explicit RateEvidence(const std::string& text) {
    for (std::string_view raw : CmxLinesOf(text)) {
      ++lineNumber_;
      Take(ReadCmxLine(std::string(raw)));
    }
  }

  /// The facts, the strongest first: lengths, then drop frame, then digits.
  std::vector<RateFact> Facts() const {
    std::vector<RateFact> facts;
    std::map<int, RateFact> byRate;
    for (const TimedLine& timed : lines_) {
      if (timed.dropFrame || speeded_.contains(timed.event) || IsBlack(timed.fields.reel)) continue;
      std::optional<int> rate = RateWhereLengthsAgree(timed.fields);
      if (!rate) continue;
      auto [fact, first] = byRate.try_emplace(*rate);
      if (first) {
        fact->second = {timed.line, "", {*rate}, 0, true};
        fact->second.says = "source and record lengths that agree at " + std::to_string(*rate) + " only";
      }
      ++fact->second.lines;
    }
    for (auto& [rate, fact] : byRate) {
      fact.says = LinesText(fact) + " " + (fact.lines > 1 ? "have " : "has ") + fact.says;
      facts.push_back(fact);
    }
    if (dropLine_ != 0) {
      facts.push_back(
          {dropLine_, "line " + std::to_string(dropLine_) + " counts drop frame", {30, 60}, 1, false});
    }
    if (highestFrame_ >= 0) {
      RateSet above;
      for (int rate : kListRates) {
        if (rate > highestFrame_) above.insert(rate);
      }
      facts.push_back(
          {highestFrameLine_,
           "line " + std::to_string(highestFrameLine_) + " has frame " + std::to_string(highestFrame_), above,
           1, false});
    }
    return facts;
  }

 private:
  struct TimedLine {
    int line;
    size_t event;  // the event's place in the list
    bool dropFrame;
    CmxEventFields fields;
  };

  void Take(const CmxLine& line) {
    switch (line.kind) {
      case CmxLineKind::kFrameCodeMode:
        dropMode_ = line.text == "DROP";
        if (dropMode_) NoteDropFrame();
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
    lines_.push_back({lineNumber_, events_, dropFrame, fields});
  }

  /// Notes the frame digits of `time`; whether it is marked drop frame.
  bool TakeTime(const std::string& time) {
    std::optional<TimecodeFields> fields = FieldsOf(time);
    if (!fields) return false;
    if (fields->frames > highestFrame_) {
      highestFrame_ = static_cast<int>(fields->frames);
      highestFrameLine_ = lineNumber_;
    }
    bool marked = time[8] == ';' || time[8] == '.';
    if (marked) NoteDropFrame();
    return marked;
  }

  void NoteDropFrame() {
    if (dropLine_ == 0) dropLine_ = lineNumber_;
  }

  int lineNumber_ = 0;
  bool dropMode_ = false;
  int dropLine_ = 0;  // the first line that counts drop frame
  int highestFrame_ = -1;
  int highestFrameLine_ = 0;
  size_t events_ = 0;
  std::string lastNumber_;
  std::vector<TimedLine> lines_;
  std::set<size_t> speeded_;  // events with an M2 line
};

/// Why two facts cannot both hold, or nothing when all can.
std::optional<std::string> Contradiction(const std::vector<RateFact>& facts, const std::string& fileName) {
  for (size_t i = 0; i < facts.size(); ++i) {
    if (facts[i].rates.empty()) {
      return fileName + ": " + facts[i].says + ", which no frame rate has";
    }
    for (size_t j = i + 1; j < facts.size(); ++j) {
      if (!Common(facts[i].rates, facts[j].rates).empty()) continue;
      return fileName + ": the list's frame rate contradicts itself: " + Stated(facts[i]) + ", but " +
             Stated(facts[j]) + "; give --frame-rate";
    }
  }
  return std::nullopt;
}

/// The first fact that rules out one of `rates`: the one that tells the rate.
const RateFact* Telling(const std::vector<RateFact>& facts, const RateSet& rates) {
  for (const RateFact& fact : facts) {
    if (Common(fact.rates, rates) != rates) return &fact;
  }
  return nullptr;
}

/// A list made above 30: read at half its rate when the user asked so, else refused with how to.
Result<CmxFrameRate> HighRate(const std::vector<RateFact>& facts, const RateSet& rates,
                              const std::string& fileName, std::optional<int> given) {
  const RateFact* fact = Telling(facts, kListRates);
  for (int rate : rates) {
    if (given && *given * 2 == rate) {
      std::string note = "the list was made at " + RatesText({rate}, " or ") + " frames per second (" +
                         fact->says + "): read at " + std::to_string(*given) + ", every time halved";
      return CmxFrameRate{*given, rate, note};
    }
  }
  if (given) return CmxFrameRate{*given, *given, ""};  // read as written: the reader says what does not fit
  std::string hint;
  for (int rate : rates) {
    hint += std::string(hint.empty() ? "" : " or ") + "--frame-rate " + std::to_string(rate / 2) + " (from " +
            RatesText({rate}, " or ") + ")";
  }
  return InputFailure(fileName + ": " + fact->says + ": the list was made at " + RatesText(rates, " or ") +
                      " frames per second; " + hint + " reads it with every time halved");
}

}  // namespace

Result<CmxFrameRate> FindCmxFrameRate(const std::string& text, const std::string& fileName,
                                      std::optional<int> given, Warnings* warnings) {
  std::vector<RateFact> facts = RateEvidence(text).Facts();
  if (!given) {
    if (auto why = Contradiction(facts, fileName)) return InputFailure(*why);
  }
  RateSet rates = kListRates;
  for (const RateFact& fact : facts) rates = Common(rates, fact.rates);
  RateSet project = Common(rates, kProjectRates);
  if (project.empty() && !rates.empty()) return HighRate(facts, rates, fileName, given);
  if (given) return CmxFrameRate{*given, *given, ""};
  if (project.size() == 1) {
    int rate = *project.begin();
    const RateFact* fact = Telling(facts, kProjectRates);
    return CmxFrameRate{rate, rate,
                        "frame rate " + std::to_string(rate) + " found from the list (" + fact->says + ")"};
  }
  // Nothing tells the rate: the default, said where the list has times at all.
  if (!facts.empty() && warnings) {
    warnings->push_back({"cmx-frame-rate", fileName + ": the list does not tell its frame rate: " +
                                               RatesText(project, " and ") + " fit it alike; read at " +
                                               std::to_string(kDefaultRate) + " (see --frame-rate)"});
  }
  return CmxFrameRate{kDefaultRate, kDefaultRate, ""};
}
