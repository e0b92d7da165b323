#pragma once
// A workspace fixture for the video tests: events, lists and level curves
// built by hand, and their shapes read back for comparison.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/model/EdlContext.h"
#include "module/video/RubberBand.h"
#include "tests/support/BandFixture.h"
#include "tests/support/TestHost.h"

using Points = CurvePoints;

/// Points of a band as (time, level).

/// One event of a list as a test sees it.
struct Span {
  int32_t start;
  int32_t end;
  ChunkRef clip;
  bool operator==(const Span&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << "[" << span.start << ", " << span.end << ") clip " << span.clip;
}

inline Points PointsOf(RubberBand* band) {
  Points points;
  for (int32_t i = 0; i < band->count; ++i) {
    // Packed fields are read by value: a reference to one would be misaligned.
    auto time = static_cast<int32_t>(BandPoint(band, i)->time);
    auto level = static_cast<int16_t>(BandPoint(band, i)->level);
    points.emplace_back(time, level);
  }
  return points;
}

/// The events of `list` first to last; fails the test when a back link is wrong.
inline std::vector<Span> Shape(EventList* list) {
  std::vector<Span> spans;
  for (ListNode* node = list->next; node != list; node = node->next) {
    EXPECT_EQ(node->next->prev, node) << "broken back link";
    spans.push_back({AsEvent(node)->recordStart, AsEvent(node)->recordEnd, AsEvent(node)->clipRef});
  }
  EXPECT_EQ(list->next->prev, list);
  return spans;
}

/// Number of elements of `list`.
inline int32_t Length(EventList* list) {
  int32_t length = 0;
  for (ListNode* node = list->next; node != list; node = node->next) ++length;
  return length;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = NewWorkspace();
    ASSERT_NE(ctx, nullptr);
    ctx->eventsPerBlock = 10;
  }
  void TearDown() override {
    FreeAllAttachedBlocks();
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }
  /// An event on no list.
  EditEvent* Event(int32_t start, int32_t end, ChunkRef clip = 0, RubberBand* band = nullptr) {
    EditEvent* event = NewEvent(ctx);
    event->recordStart = start;
    event->recordEnd = end;
    event->clipRef = clip;
    event->rubberBand = band;
    return event;
  }
  /// An event appended to `list`.
  EditEvent* Append(EventList* list, int32_t start, int32_t end, ChunkRef clip = 0,
                    RubberBand* band = nullptr) {
    EditEvent* event = Event(start, end, clip, band);
    ListInsertAfter(event, list->prev);
    return event;
  }
  /// Makes the next `count` memory requests fail.
  void FailNextRequests(int count) {
    for (int k = 1; k <= count; ++k) host.Allocator().FailRequest(host.Allocator().Requests() + k);
  }

  TestHost host;
  EdlContext* ctx = nullptr;
};
