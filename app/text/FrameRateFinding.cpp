#include "app/text/FrameRateFinding.h"

#include <set>
#include <vector>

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

int64_t Seconds(const TimecodeFields& t) { return (t.hours * 60 + t.minutes) * 60 + t.seconds; }

bool SameTime(const TimecodeFields& a, const TimecodeFields& b) {
  return Seconds(a) == Seconds(b) && a.frames == b.frames;
}

/// The facts, the strongest first: lengths, then drop frame, then digits.
std::vector<RateFact> FactsOf(const FrameRateClues& clues) {
  std::vector<RateFact> facts;
  for (const auto& [rate, lines] : clues.LengthRates()) {
    std::string where = "line " + std::to_string(lines.first);
    if (lines.count > 1) where += " and " + std::to_string(lines.count - 1) + " more like it";
    facts.push_back({lines.first,
                     where + (lines.count > 1 ? " have" : " has") +
                         " source and record lengths that agree at " + std::to_string(rate) + " only",
                     {rate},
                     true});
  }
  if (clues.DropLine() != 0) {
    facts.push_back({clues.DropLine(),
                     "line " + std::to_string(clues.DropLine()) + " counts drop frame",
                     {30, 60},
                     false});
  }
  if (clues.HighestFrame() >= 0) {
    RateSet above;
    for (int rate : kListRates) {
      if (rate > clues.HighestFrame()) above.insert(rate);
    }
    facts.push_back({clues.HighestFrameLine(),
                     "line " + std::to_string(clues.HighestFrameLine()) + " has frame " +
                         std::to_string(clues.HighestFrame()),
                     above, false});
  }
  return facts;
}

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
Result<FoundFrameRate> HighRate(const std::vector<RateFact>& facts, const RateSet& rates,
                                const std::string& fileName, std::optional<int> given) {
  const RateFact* fact = Telling(facts, kListRates);
  for (int rate : rates) {
    if (given && *given * 2 == rate) {
      std::string note = "the list was made at " + RatesText({rate}, " or ") + " frames per second (" +
                         fact->says + "): read at " + std::to_string(*given) + ", every time halved";
      return FoundFrameRate{*given, rate, note, ""};
    }
  }
  if (given)
    return FoundFrameRate{*given, *given, "", ""};  // read as written: the reader says what does not fit
  std::string hint;
  for (int rate : rates) {
    hint += std::string(hint.empty() ? "" : " or ") + "--frame-rate " + std::to_string(rate / 2) + " (from " +
            RatesText({rate}, " or ") + ")";
  }
  return InputFailure(fileName + ": " + fact->says + ": the list was made at " + RatesText(rates, " or ") +
                      " frames per second; " + hint + " reads it with every time halved");
}

}  // namespace

void FrameRateClues::AddLengths(int line, const LineTimes& times) {
  for (const auto& time : times) {
    if (!time) return;
  }
  // A line of no length on either side (an outgoing line, a held source) says nothing.
  if (SameTime(*times[0], *times[1]) || SameTime(*times[2], *times[3])) return;
  int64_t seconds = (Seconds(*times[1]) - Seconds(*times[0])) - (Seconds(*times[3]) - Seconds(*times[2]));
  int64_t frames = (times[1]->frames - times[0]->frames) - (times[3]->frames - times[2]->frames);
  if (seconds == 0 || frames % seconds != 0) return;
  int64_t rate = -frames / seconds;
  if (rate <= 0 || rate > *kListRates.rbegin() || !kListRates.contains(static_cast<int>(rate))) return;
  auto [found, first] = lengthRates_.try_emplace(static_cast<int>(rate), RateLines{line, 0});
  ++found->second.count;
}

void FrameRateClues::AddTime(int line, const TimecodeFields& time) {
  if (time.frames > highestFrame_) {
    highestFrame_ = static_cast<int>(time.frames);
    highestFrameLine_ = line;
  }
  if (time.dropSeparator) AddDropFrame(line);
}

void FrameRateClues::AddDropFrame(int line) {
  if (dropLine_ == 0) dropLine_ = line;
}

Result<FoundFrameRate> FindFrameRate(const FrameRateClues& clues, const std::string& fileName,
                                     std::optional<int> given, Warnings* warnings) {
  std::vector<RateFact> facts = FactsOf(clues);
  if (!given) {
    if (auto why = Contradiction(facts, fileName)) return InputFailure(*why);
  }
  RateSet rates = kListRates;
  for (const RateFact& fact : facts) rates = Common(rates, fact.rates);
  RateSet project = Common(rates, kProjectRates);
  if (project.empty() && !rates.empty()) return HighRate(facts, rates, fileName, given);
  if (given) return FoundFrameRate{*given, *given, "", ""};
  if (project.size() == 1) {
    int rate = *project.begin();
    const RateFact* fact = Telling(facts, kProjectRates);
    return FoundFrameRate{rate, rate,
                          "frame rate " + std::to_string(rate) + " found from the list (" + fact->says + ")",
                          fact->says};
  }
  // Nothing tells the rate: the default, said where the list has times at all.
  if (!facts.empty() && warnings) {
    warnings->push_back({"cmx-frame-rate", fileName + ": the list does not tell its frame rate: " +
                                               RatesText(project, " and ") + " fit it alike; read at " +
                                               std::to_string(kDefaultRate) + " (see --frame-rate)"});
  }
  return FoundFrameRate{kDefaultRate, kDefaultRate, "", ""};
}
