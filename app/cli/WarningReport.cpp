/*
 * Prints warnings kind by kind, scanning the whole list again at the first warning of each kind,
 * which keeps the order of arrival without sorting. The result tells the caller whether to go on.
 */
#include "app/cli/WarningReport.h"

#include <set>
#include <string>

#include "app/text/MessageText.h"

namespace {

constexpr size_t kShownOfAKind = 5;

}  // namespace

bool ReportWarnings(const Warnings& warnings, bool strict, std::ostream& err) {
  const char* prefix = strict ? "gvedl: error: " : "gvedl: warning: ";
  std::set<std::string> kindsDone;
  for (const Warning& first : warnings) {
    if (!kindsDone.insert(first.kind).second) continue;
    size_t ofKind = 0;
    for (const Warning& w : warnings) {
      if (w.kind != first.kind) continue;
      if (++ofKind <= kShownOfAKind) err << prefix << OneLineForMessage(w.text) << "\n";
    }
    // Seven of a kind print five lines, then "2 more like these".
    if (ofKind > kShownOfAKind) {
      size_t rest = ofKind - kShownOfAKind;
      err << prefix << rest << " more like these (" << first.kind << ")\n";
    }
  }
  if (!strict || warnings.empty()) return true;
  // Counts every warning, those not printed included.
  err << "gvedl: --strict: " << warnings.size()
      << (warnings.size() == 1 ? " warning is taken as an error" : " warnings are taken as errors")
      << "; nothing was written\n";
  return false;
}
