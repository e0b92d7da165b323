#include "app/cli/SplitParts.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace {

/// The latest of `ends` that the part from `from` may reach; its index.
Result<size_t> LastEndWithin(int32_t from, const std::vector<int32_t>& ends, int maxEvents,
                             const EventCounter& count) {
  // Indices below `fits` are known to fit, from `fails` on they are known not to.
  const auto limit = static_cast<size_t>(maxEvents);
  std::optional<size_t> fits;
  size_t fails = std::min(ends.size(), limit);  // ends[k] closes k + 1 spans: at least k + 1 events
  size_t next = fails - 1;
  while (true) {
    Result<int> events = count({from, ends[next]});
    if (!Succeeded(events)) return FailureOf(events);
    int found = std::get<int>(events);
    if (found <= maxEvents) {
      fits = next;
      // Each further end adds an event at least.
      fails = std::min(fails, next + static_cast<size_t>(maxEvents - found) + 1);
    } else {
      fails = next;
    }
    if (fits ? fails - *fits <= 1 : fails == 0) break;
    // Each end left out takes an event at least: this far back fits for certain.
    size_t back = static_cast<size_t>(found - maxEvents);
    next = fits ? (*fits + fails) / 2 : (back > next ? 0 : next - back);
    if (next >= fails) next = fails - 1;
  }
  if (!fits) {
    return InputFailure(
        "the list from frame " + std::to_string(from) + " to frame " + std::to_string(ends[0]) +
        " holds more than " + std::to_string(maxEvents) +
        " events, and nothing can be cut inside it without cutting a clip, transition or key");
  }
  return *fits;
}

}  // namespace

Result<std::vector<RecordSpan>> PlanParts(const std::vector<int32_t>& places, int32_t end, int maxEvents,
                                          const EventCounter& count) {
  std::vector<RecordSpan> parts;
  int32_t from = 0;
  auto place = places.begin();
  while (true) {
    std::vector<int32_t> ends(place, places.end());
    ends.push_back(end);
    Result<size_t> last = LastEndWithin(from, ends, maxEvents, count);
    if (!Succeeded(last)) return FailureOf(last);
    size_t reached = std::get<size_t>(last);
    parts.push_back({from, ends[reached]});
    if (reached + 1 == ends.size()) return parts;
    from = ends[reached];
    place += static_cast<std::ptrdiff_t>(reached) + 1;
  }
}
