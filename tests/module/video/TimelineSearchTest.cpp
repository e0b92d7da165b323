// The track cursor answers what the walks answer, also on lists whose ends
// are out of order, whether they were so from the start or became so, and
// joins gaps as a full pass would.
#include <gtest/gtest.h>

#include <vector>

#include "module/video/InsertEvent.h"
#include "module/video/TimelineSearch.h"
#include "tests/module/video/VideoTestSupport.h"

namespace {

class TimelineSearchTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ctx->eventsPerBlock = 40;
    ListInit(&list);
  }
  /// The walk from the first event.
  EditEvent* WalkFirstEndingAfter(int32_t t) {
    for (ListNode* node = list.next; node != &list; node = node->next) {
      if (AsEvent(node)->recordEnd > t) return AsEvent(node);
    }
    return nullptr;
  }
  /// The walk back from the last event.
  ListNode* WalkLastEndingBy(int32_t t) {
    ListNode* node = list.prev;
    while (node != &list && AsEvent(node)->recordEnd > t) node = node->prev;
    return node;
  }
  /// Every search, for times in any order, against the walks.
  void ExpectWalksAnswers(TrackCursor* cursor) {
    for (int32_t t : {55, 0, -5, 10, 30, 29, 100, 130, 70, 20, 65, 11}) {
      EXPECT_EQ(FirstEndingAfter(cursor, t), WalkFirstEndingAfter(t)) << t;
      EXPECT_EQ(LastEndingBy(cursor, t), WalkLastEndingBy(t)) << t;
    }
  }
  EventList list;
};

TEST_F(TimelineSearchTest, TiledListIsSearchedNearTheLastAnswer) {
  for (int32_t start : {0, 10, 20, 30, 50, 60}) Append(&list, start, start == 60 ? 100 : start + 10);
  Append(&list, 100, 100);  // an event of no length ties with the one before
  TrackCursor cursor = OpenTrackCursor(&list);
  EXPECT_TRUE(cursor.endsInOrder);
  ExpectWalksAnswers(&cursor);
}

TEST_F(TimelineSearchTest, ListWithEndsOutOfOrderIsWalked) {
  Append(&list, 0, 60);
  Append(&list, 10, 20);
  Append(&list, 20, 70);
  Append(&list, 60, 65);
  TrackCursor cursor = OpenTrackCursor(&list);
  EXPECT_FALSE(cursor.endsInOrder);
  ExpectWalksAnswers(&cursor);
}

// An event laid beyond the list's end leaves it tiled; one that a change
// puts out of order is seen where the list changed.
TEST_F(TimelineSearchTest, ChangesAreCheckedWhereTheyHappen) {
  Append(&list, 0, 100);
  TrackCursor cursor = OpenTrackCursor(&list);
  EXPECT_EQ(InsertEventNear(Event(20, 40, 7), &cursor, ctx), 0);
  EXPECT_EQ(InsertEventNear(Event(150, 160, 8), &cursor, ctx), 0);
  EXPECT_TRUE(cursor.endsInOrder);
  ExpectWalksAnswers(&cursor);
  EditEvent* middle = AsEvent(list.next->next);
  middle->recordEnd = 120;  // now ends after the event behind it
  NoteChanged(&cursor, middle);
  EXPECT_FALSE(cursor.endsInOrder);
  ExpectWalksAnswers(&cursor);
}

// Gaps that touch elsewhere than where the insertion changed the list make
// MergeGapsNear a full pass.
TEST_F(TimelineSearchTest, GapsAreJoinedAsAFullPassJoinsThem) {
  for (bool touchingGapsElsewhere : {false, true}) {
    ListInit(&list);
    Append(&list, 0, 10, 1);
    Append(&list, 10, 20);
    Append(&list, 20, 30, touchingGapsElsewhere ? 0 : 2);
    Append(&list, 30, 60, 3);
    Append(&list, 60, 100);
    TrackCursor cursor = OpenTrackCursor(&list);
    EXPECT_EQ(InsertEventNear(Event(50, 60), &cursor, ctx), 0);
    MergeGapsNear(&cursor, ctx);
    std::vector<Span> expected = {{0, 10, 1}, {10, 20, 0}, {20, 30, 2}, {30, 50, 3}, {50, 100, 0}};
    if (touchingGapsElsewhere) expected = {{0, 10, 1}, {10, 30, 0}, {30, 50, 3}, {50, 100, 0}};
    EXPECT_EQ(Shape(&list), expected);
  }
}

TEST_F(TimelineSearchTest, StartSearchAnswersAsTheWalk) {
  Append(&list, 30, 40);
  Append(&list, 10, 20);
  Append(&list, 40, 50);
  Append(&list, 50, 60);
  StartSearch search = OpenStartSearch(&list);
  for (int32_t t : {0, 35, 40, 45, 45, 12, 60, 70, 5}) {
    EditEvent* walk = FirstEvent(&list);
    while (walk != nullptr && walk->recordStart < t) walk = NextEvent(&list, walk);
    EXPECT_EQ(FirstStartingFrom(&search, t), walk) << t;
  }
}

}  // namespace
