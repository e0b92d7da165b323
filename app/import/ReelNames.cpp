/*
 * Turns the sources of a timeline into reel texts and cuts file names out of URLs and paths.
 * ChooseReels hands its arguments to a ReelChooser, which settles the sources in three passes:
 * auxiliary ones, those a map line names, then the rest by first use. The passes share the set of
 * texts already taken, so their order decides who keeps a text and who gets a numbered form.
 * PercentDecoded and HexDigit serve FileStemOf alone.
 */
#include "app/import/ReelNames.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "app/import/TrackPlacement.h"
#include "app/text/Charset.h"
#include "app/text/ShownReel.h"

namespace {

/// Texts the EDL writes for black, clips without a source and the B-reel.
const char* const kEdlOwnReels[] = {"BLK", "AUX", "B.REEL"};
constexpr char kAuxiliaryReel[] = "AUX";
constexpr char kNamelessReel[] = "REEL";  // the base of a source without any name

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(UpperCase1252(static_cast<uint8_t>(c)));
  return text;
}

// Keeps references to the sources and the map, so both must outlive it. Run is meant for one call
// on each object, since the taken texts and the last number carry on from whatever was chosen
// before.
class ReelChooser {
 public:
  ReelChooser(const std::vector<ReelSource>& sources, ReelPolicy policy, const ReelMap& map,
              Warnings* warnings, std::vector<std::string>* notes)
      : sources_(sources), policy_(policy), map_(map), warnings_(warnings), notes_(notes) {
    taken_.insert(std::begin(kEdlOwnReels), std::end(kEdlOwnReels));
  }

  std::vector<ChosenReel> Run() {
    chosen_.resize(sources_.size());
    done_.assign(sources_.size(), false);
    std::vector<size_t> order(sources_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sources first used at the same frame keep their order in the input, so the outcome does not
    // vary between runs. Only the indices are sorted; chosen_ stays in the order of sources_.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return sources_[a].firstUse < sources_[b].firstUse; });
    for (size_t i : order) {
      // Settled before the map is read, so a map line cannot rename an auxiliary source.
      if (sources_[i].auxiliary) Set(i, {kAuxiliaryReel, ReelOrigin::kAuxiliary, ""});
    }
    ApplyMap();
    for (size_t i : order) {
      if (!done_[i]) Choose(i);
    }
    return chosen_;
  }

 private:
  void Set(size_t i, ChosenReel reel) {
    chosen_[i] = std::move(reel);
    done_[i] = true;
  }

  // The comparison is exact, capitals included.
  static bool Names(const ReelSource& source, const std::string& text) {
    if (text == source.identity || text == source.tape || text == source.name) return true;
    return std::find(source.clipNames.begin(), source.clipNames.end(), text) != source.clipNames.end();
  }

  /// The map's reels first: they are the user's, and others step aside.
  void ApplyMap() {
    std::map<std::string, std::vector<std::string>> mapped;  // reel: the sources given it
    for (const ReelMapLine& line : map_.lines) {
      bool found = false;
      for (size_t i = 0; i < sources_.size(); ++i) {
        // The first line that names a source wins, as later lines pass over settled ones. The loop
        // does not stop at a match: a clip name shared by two sources gives both the line's reel.
        if (done_[i] || !Names(sources_[i], line.source)) continue;
        found = true;
        Set(i, {line.reel, ReelOrigin::kMapped, line.source});
        taken_.insert(line.reel);
        mapped[line.reel].push_back("\"" + line.source + "\"");
      }
      if (!found) {
        Warn(warnings_, "reel-map",
             map_.path + ":" + std::to_string(line.line) + ": no source of the timeline is \"" + line.source +
                 "\"; the line is not used");
      }
    }
    for (const auto& [reel, names] : mapped) {
      if (names.size() < 2 || !notes_) continue;
      std::string joined;
      for (size_t k = 0; k < names.size(); ++k) {
        if (k != 0) joined += ", ";
        joined += names[k];
      }
      std::string note = "reel " + reel;
      note += " stands for " + joined;
      note += ", as " + map_.path + " says";
      notes_->push_back(std::move(note));
    }
  }

  void Choose(size_t i) {
    const ReelSource& source = sources_[i];
    bool byTape = policy_ == ReelPolicy::kTape && !source.tape.empty();
    if (byTape) {
      // The key is in capitals, so tapes "a001" and "A001" share one reel. The first source's
      // whole choice is copied, its origin and numbered form included.
      auto same = tapeReels_.find(Upper(source.tape));
      if (same != tapeReels_.end()) {
        Set(i, chosen_[same->second]);
        return;
      }
      tapeReels_[Upper(source.tape)] = i;
    }
    if (policy_ == ReelPolicy::kNumber) {
      Set(i, {NextNumber(), ReelOrigin::kNumbered, ""});
      return;
    }
    const std::string& from = byTape ? source.tape : source.name;
    std::string text = ReelFieldText(from);
    // Tape "a001" becomes "A001" and counts as kTape, since only its case changed; "A071C028" is
    // cut to "A071C0" and counts as kShortened.
    ReelOrigin origin = !byTape               ? ReelOrigin::kDerived
                        : text == Upper(from) ? ReelOrigin::kTape
                                              : ReelOrigin::kShortened;
    // The first source with no text gets REEL and the next REEL2.
    if (text.empty()) text = kNamelessReel;
    if (taken_.count(text) != 0) {
      text = NumberedForm(text);
      origin = ReelOrigin::kNumbered;
    }
    taken_.insert(text);
    Set(i, {text, origin, from});
  }

  /// The text with the first free number from 2 over its end: NORMA2, NORM10.
  std::string NumberedForm(const std::string& text) const {
    for (int n = 2;; ++n) {
      std::string digits = std::to_string(n);
      // The text gives up just enough of its end for the digits: NORMAL keeps five characters
      // before 2 and four before 10, while REEL loses none and becomes REEL2.
      std::string form = text.substr(0, kShownReelWidth - digits.size()) + digits;
      if (taken_.count(form) == 0) return form;
    }
  }

  std::string NextNumber() {
    for (;;) {
      char text[16];
      std::snprintf(text, sizeof text, "R%03d", ++lastNumber_);
      // A number already given by the map is skipped: with R001 mapped, the first numbered source
      // gets R002.
      if (taken_.insert(text).second) return text;
    }
  }

  const std::vector<ReelSource>& sources_;
  ReelPolicy policy_;
  const ReelMap& map_;
  Warnings* warnings_;
  std::vector<std::string>* notes_;
  std::vector<ChosenReel> chosen_;
  std::vector<bool> done_;
  std::set<std::string> taken_;
  std::map<std::string, size_t> tapeReels_;  // upper-cased tape name: its first source
  int lastNumber_ = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text, so a cut-off or malformed escape such as "%2" or "%zz"
    // is copied as it stands.
    int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (text[i] == '%' && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string FileStemOf(const std::string& url) {
  // A URL (scheme://...) has a query and a fragment, and escapes; a plain path has neither.
  bool isUrl = url.find("://") != std::string::npos;
  // The query goes first, as a slash inside it would otherwise be taken for the last folder's end.
  std::string path = isUrl ? url.substr(0, url.find_first_of("?#")) : url;
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  // Decoded only after the split, so an escaped slash (%2F) stays part of the name.
  if (isUrl) name = PercentDecoded(name);
  size_t dot = name.rfind('.');
  // A name whose only dot leads it, such as ".mov", is kept whole rather than cut to nothing.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ReelFieldText(const std::string& text) {
  // Converted before the cut, so an accented letter fills one place of the six and not its two
  // UTF-8 bytes. Text that does not convert is taken byte by byte.
  std::string bytes = Utf8To1252(text).value_or(text);
  std::string field;
  for (char c : bytes) {
    if (field.size() == kShownReelWidth) break;
    field += IsReelCharacter(c) ? static_cast<char>(UpperCase1252(static_cast<uint8_t>(c))) : '_';
  }
  return field;
}

std::vector<ChosenReel> ChooseReels(const std::vector<ReelSource>& sources, ReelPolicy policy,
                                    const ReelMap& map, Warnings* warnings, std::vector<std::string>* notes) {
  return ReelChooser(sources, policy, map, warnings, notes).Run();
}
