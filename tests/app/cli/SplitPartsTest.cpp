/*
 * Tests how PlanParts cuts a list into parts that each hold no more than a limit of events.
 * PlanParts gets the places where a cut is allowed, the end of the list and a function that counts
 * the events of a span. Here that function is a WeightedCounter, which also logs the spans it was
 * asked about, so the number of counts can be checked as well as the cuts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/cli/SplitParts.h"

namespace {

/// Events of a span when each frame of `weights` (one per 10 frames) holds
/// that many events; the spans counted, in order.
struct WeightedCounter {
  std::vector<int> weights;
  std::vector<std::pair<int32_t, int32_t>> asked;
  // A span runs up to but not including `to`, and both ends must be multiples of 10 within the
  // weights: 10 to 30 adds weights[1] and weights[2].
  Result<int> operator()(const RecordSpan& span) {
    asked.emplace_back(span.from, span.to);
    int events = 0;
    for (int32_t at = span.from; at < span.to; at += 10) events += weights[static_cast<size_t>(at / 10)];
    return events;
  }
};

// The start and the end are not places to cut: an end of 30 gives 10 and 20.
std::vector<int32_t> PlacesEvery10(int32_t end) {
  std::vector<int32_t> places;
  for (int32_t at = 10; at < end; at += 10) places.push_back(at);
  return places;
}

std::vector<std::pair<int32_t, int32_t>> Spans(const std::vector<RecordSpan>& parts) {
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const RecordSpan& part : parts) spans.emplace_back(part.from, part.to);
  return spans;
}

TEST(SplitParts, EachPartEndsAtTheLatestPlaceWithinTheLimit) {
  const struct {
    const char* name;
    std::vector<int> weights;
    int limit;
    std::vector<std::pair<int32_t, int32_t>> parts;
  } kCases[] = {
      {"one event a place: found at once", {1, 1, 1, 1, 1, 1, 1}, 3, {{0, 30}, {30, 60}, {60, 70}}},
      {"all fits", {1, 1, 1}, 3, {{0, 30}}},
      // 2+2 = 4 > 3: the first part ends after one span; then 2+1 = 3.
      {"heavier spans", {2, 2, 1, 1, 1}, 3, {{0, 10}, {10, 30}, {30, 50}}},
      {"a heavy span further on", {1, 1, 1, 1, 5, 1}, 5, {{0, 40}, {40, 50}, {50, 60}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WeightedCounter counter{c.weights, {}};
    auto end = static_cast<int32_t>(10 * c.weights.size());
    Result<std::vector<RecordSpan>> parts =
        PlanParts(PlacesEvery10(end), end, c.limit, [&counter](const RecordSpan& s) { return counter(s); });
    ASSERT_TRUE(Succeeded(parts)) << FailureOf(parts).message;
    EXPECT_EQ(Spans(std::get<std::vector<RecordSpan>>(parts)), c.parts);
  }
}

// Counting 10 places ahead meets the limit of 10 exactly, so no span needs a second try. The
// lambda holds a reference, so the log ends up in this counter.
TEST(SplitParts, OneEventAPlaceCountsEachPartOnce) {
  WeightedCounter counter{std::vector<int>(25, 1), {}};
  Result<std::vector<RecordSpan>> parts =
      PlanParts(PlacesEvery10(250), 250, 10, [&counter](const RecordSpan& s) { return counter(s); });
  ASSERT_TRUE(Succeeded(parts));
  EXPECT_EQ(counter.asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {100, 200}, {200, 250}}));
}

// The first part can end at 10, but the next span alone holds 4 events, over the limit of 3.
TEST(SplitParts, ASpanTooHeavyAloneIsRefused) {
  WeightedCounter counter{{1, 4, 1}, {}};
  Result<std::vector<RecordSpan>> parts =
      PlanParts(PlacesEvery10(30), 30, 3, [&counter](const RecordSpan& s) { return counter(s); });
  ASSERT_FALSE(Succeeded(parts));
  EXPECT_EQ(FailureOf(parts).message,
            "the list from frame 10 to frame 20 holds more than 3 events, and nothing can be cut inside it "
            "without cutting a clip, transition or key");
}

}  // namespace
