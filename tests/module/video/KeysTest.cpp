/*
 * Covers two operations that fit key events to the video. CutTransitionsUnderKeys splits
 * transitions at the edges of a key and turns the covered part into a TAKE. AttachKeys cuts keys
 * at the borders of the main events, hangs each part on the event below it and takes the finished
 * keys off the key list. The tests build the lists by hand and turn the results into plain Cut and
 * Keyed values, so that a whole list can be compared and printed. A starved pool or failing
 * allocator shows what is kept when memory runs out midway.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/Keys.h"
#include "module/video/TransitionInfo.h"
#include "tests/module/video/VideoTestSupport.h"
#include "tests/support/EventPoolAccess.h"

namespace {

constexpr ChunkRef kKeyClip = 50;
constexpr ChunkRef kEffectClip = 9;

/// A transition event as a test sees it.
struct Cut {
  int32_t start;
  int32_t end;
  std::string code;  // empty for a gap
  // Lets EXPECT_EQ compare whole vectors; with the stream operator below, a failed check prints
  // the cuts in readable form.
  bool operator==(const Cut&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cut& cut) {
  return out << "[" << cut.start << ", " << cut.end << ") " << cut.code;
}

std::vector<Cut> CutsOf(EventList* list) {
  std::vector<Cut> cuts;
  for (ListNode* node = list->next; node != list; node = node->next) {
    EditEvent* event = AsEvent(node);
    cuts.push_back({event->recordStart, event->recordEnd,
                    event->clipRef == 0 ? std::string() : std::string(event->effectCode, 4)});
  }
  return cuts;
}

/// A main event as a test sees it, with the key over it (key 0 to 0 and no
/// curve when it has none).
struct Keyed {
  int32_t start;
  int32_t end;
  ChunkRef clip;
  int32_t keyStart;
  int32_t keyEnd;
  Points curve;
  bool operator==(const Keyed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Keyed& k) {
  out << "[" << k.start << ", " << k.end << ") clip " << k.clip << " key [" << k.keyStart << ", " << k.keyEnd
      << ")";
  for (const auto& [time, level] : k.curve) out << " (" << time << ", " << level << ")";
  return out;
}

std::vector<Keyed> KeyedOf(EventList* list) {
  std::vector<Keyed> events;
  for (ListNode* node = list->next; node != list; node = node->next) {
    EditEvent* event = AsEvent(node);
    Keyed keyed{event->recordStart, event->recordEnd, event->clipRef, 0, 0, {}};
    if (EditEvent* key = event->keyEvent) {
      keyed.keyStart = key->recordStart;
      keyed.keyEnd = key->recordEnd;
      keyed.curve = key->keyBand != nullptr ? PointsOf(key->keyBand) : Points{};
      // A non-fatal check, since GoogleTest allows fatal ones only in functions that return void.
      EXPECT_EQ(key->clipRef, kKeyClip);
    }
    events.push_back(keyed);
  }
  return events;
}

class KeysTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ListInit(&keys);
    ListInit(&ctx->mainList);
    ListInit(&ctx->transitions);
  }
  /// A key event with `curve` appended to the key list.
  EditEvent* Key(int32_t start, int32_t end, const Points& curve) {
    EditEvent* key = Append(&keys, start, end, kKeyClip);
    // The curve of a key goes into keyBand, not into rubberBand.
    key->keyBand = MakeBand(curve);
    return key;
  }
  /// A transition-track event with the four characters of `code`.
  EditEvent* Transition(int32_t start, int32_t end, const char* code) {
    EditEvent* event = Append(&ctx->transitions, start, end, kEffectClip);
    for (int i = 0; i < 4; ++i) event->effectCode[i] = code[i];
    return event;
  }
  /// Leaves `keep` events in the pool and lets it grow no more; curves still get memory.
  void StarvePool(int32_t keep) { StarveEventPool(ctx, keep, &spare); }

  EventList keys;
  EventList spare{&spare, &spare};
};

// The key covers 100 to 150. A transition from 90 to 160 therefore becomes three: 90 to 100 and
// 150 to 160 keep their code, and the middle becomes a TAKE. One from 110 to 140 lies wholly under
// the key, so only its code changes.
TEST_F(KeysTest, CutTransitionsUnderKeys) {
  const struct {
    int32_t start, end;
    const char* code;
    std::vector<Cut> expected;
  } kCases[] = {
      {110, 140, "DISS", {{0, 110, ""}, {110, 140, "TAKE"}, {140, 300, ""}}},
      {100, 150, "WI03", {{0, 100, ""}, {100, 150, "TAKE"}, {150, 300, ""}}},
      {90, 110, "DISS", {{0, 90, ""}, {90, 100, "DISS"}, {100, 110, "TAKE"}, {110, 300, ""}}},
      {140, 160, "DISS", {{0, 140, ""}, {140, 150, "TAKE"}, {150, 160, "DISS"}, {160, 300, ""}}},
      {90,
       160,
       "WI01",
       {{0, 90, ""}, {90, 100, "WI01"}, {100, 150, "TAKE"}, {150, 160, "WI01"}, {160, 300, ""}}},
      // Under the key's gap only, which is no key.
      {50, 90, "DISS", {{0, 50, ""}, {50, 90, "DISS"}, {90, 300, ""}}},
  };
  for (const auto& c : kCases) {
    ListInit(&keys);
    ListInit(&ctx->transitions);
    Append(&keys, 0, 100);
    Key(100, 150, {{0, 10}, {50, 10}});
    Append(&keys, 150, 300);
    Append(&ctx->transitions, 0, c.start);
    Transition(c.start, c.end, c.code);
    Append(&ctx->transitions, c.end, 300);
    CutTransitionsUnderKeys(&keys, &ctx->transitions, ctx);
    EXPECT_EQ(CutsOf(&ctx->transitions), c.expected) << c.start << "-" << c.end << " " << c.code;
  }
  EXPECT_FALSE(RunOutOfMemory());
}

// The key covers the end of the first transition and the start of the second. The two takes meet
// at 110 but stay separate events.
TEST_F(KeysTest, CutTransitionsUnderKeysGoesOnPastATakeItMade) {
  Key(100, 150, {{0, 10}, {50, 10}});
  Append(&ctx->transitions, 0, 90);
  Transition(90, 110, "DISS");
  Transition(110, 160, "WI01");
  Append(&ctx->transitions, 160, 300);
  CutTransitionsUnderKeys(&keys, &ctx->transitions, ctx);
  EXPECT_EQ(CutsOf(&ctx->transitions), (std::vector<Cut>{{0, 90, ""},
                                                         {90, 100, "DISS"},
                                                         {100, 110, "TAKE"},
                                                         {110, 150, "TAKE"},
                                                         {150, 160, "WI01"},
                                                         {160, 300, ""}}));
}

TEST_F(KeysTest, CutTransitionsUnderKeysWithoutASecondCopyChangesNothing) {
  Key(100, 150, {{0, 10}, {50, 10}});
  Append(&ctx->transitions, 0, 90);
  Transition(90, 160, "DISS");
  Append(&ctx->transitions, 160, 300);
  // Three parts need two new events besides the original. With just one to be had, the transition
  // must stay whole and not be left half cut.
  StarvePool(1);
  CutTransitionsUnderKeys(&keys, &ctx->transitions, ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(CutsOf(&ctx->transitions), (std::vector<Cut>{{0, 90, ""}, {90, 160, "DISS"}, {160, 300, ""}}));
}

TEST_F(KeysTest, AttachKeysCutsAKeyAtTheEventsUnderIt) {
  Append(&ctx->mainList, 0, 100, 1);
  Append(&ctx->mainList, 100, 150);
  Append(&ctx->mainList, 150, 300, 3);
  Append(&keys, 0, 50);
  // Main events begin at 100 and 150, so the key is cut there, 50 and 100 into its curve. The
  // times of each part start at 0 again: the last two points, at 140 and 150, become 40 and 50.
  EditEvent* key = Key(50, 200, {{0, 0}, {10, 10}, {140, 10}, {150, 0}});
  Append(&keys, 200, 300);
  AttachKeys(&ctx->mainList, &keys, ctx);
  // A gap with a key over it becomes a black event, as the one from 100 to 150 does here.
  EXPECT_EQ(KeyedOf(&ctx->mainList), (std::vector<Keyed>{
                                         {0, 100, 1, 50, 100, {{0, 0}, {10, 10}, {50, 10}}},
                                         {100, 150, kBlackClip, 100, 150, {{0, 10}, {50, 10}}},
                                         {150, 300, 3, 150, 200, {{0, 10}, {40, 10}, {50, 0}}},
                                     }));
  EXPECT_EQ(AsEvent(ctx->mainList.prev)->keyEvent, key) << "the last event gets what is left of the key";
  EXPECT_TRUE(ListIsEmpty(&keys));
  EXPECT_EQ(AttachedBlockCount(), 3) << "one curve for each part";
}

// An event holds one key, so this one is split at 100, where the first key ends, and the second
// key goes to the rest.
TEST_F(KeysTest, AttachKeysGivesTwoKeysInOneEventEachItsPart) {
  Append(&ctx->mainList, 0, 300, 1);
  Append(&keys, 0, 50);
  Key(50, 100, {{0, 10}, {50, 10}});
  Append(&keys, 100, 150);
  Key(150, 200, {{0, 4}, {50, 4}});
  Append(&keys, 200, 300);
  AttachKeys(&ctx->mainList, &keys, ctx);
  EXPECT_EQ(KeyedOf(&ctx->mainList), (std::vector<Keyed>{{0, 100, 1, 50, 100, {{0, 10}, {50, 10}}},
                                                         {100, 300, 1, 150, 200, {{0, 4}, {50, 4}}}}));
  EXPECT_TRUE(ListIsEmpty(&keys));
}

// The key runs from 100 to 150. With fades of different length the event is split where the
// fade-out begins, at 130 or 140. With a fade-out alone it is split at the start of the key, with
// a fade-in alone at its end. Equal fades, or none, cause no split.
TEST_F(KeysTest, AttachKeysSplitsEventsAtFades) {
  const Points kInOut = {{0, 0}, {10, 10}, {40, 10}, {50, 0}};
  const Points kLongerOut = {{0, 0}, {10, 10}, {30, 10}, {50, 0}};
  const Points kLongerIn = {{0, 0}, {20, 10}, {40, 10}, {50, 0}};
  const Points kOutOnly = {{0, 10}, {40, 10}, {50, 0}};
  const Points kInOnly = {{0, 0}, {10, 10}, {50, 10}};
  const Points kFlat = {{0, 10}, {50, 10}};
  const struct {
    const char* what;
    Points curve;
    std::vector<Keyed> expected;
  } kCases[] = {
      {"fades of equal length", kInOut, {{0, 300, 1, 100, 150, kInOut}}},
      {"longer fade-out",
       kLongerOut,
       {{0, 130, 1, 100, 130, {{0, 0}, {10, 10}, {30, 10}}}, {130, 300, 1, 130, 150, {{0, 10}, {20, 0}}}}},
      {"longer fade-in",
       kLongerIn,
       {{0, 140, 1, 100, 140, {{0, 0}, {20, 10}, {40, 10}}}, {140, 300, 1, 140, 150, {{0, 10}, {10, 0}}}}},
      {"fade-out only", kOutOnly, {{0, 100, 1, 0, 0, {}}, {100, 300, 1, 100, 150, kOutOnly}}},
      {"fade-in only", kInOnly, {{0, 150, 1, 100, 150, kInOnly}, {150, 300, 1, 0, 0, {}}}},
      {"no fades", kFlat, {{0, 300, 1, 100, 150, kFlat}}},
  };
  for (const auto& c : kCases) {
    ListInit(&keys);
    ListInit(&ctx->mainList);
    Append(&ctx->mainList, 0, 300, 1);
    Key(100, 150, c.curve);
    AttachKeys(&ctx->mainList, &keys, ctx);
    EXPECT_EQ(KeyedOf(&ctx->mainList), c.expected) << c.what;
  }
  EXPECT_FALSE(RunOutOfMemory());
}

TEST_F(KeysTest, AttachKeysKeepsTheTransitionBeforeTheKey) {
  EditEvent* main = Append(&ctx->mainList, 0, 300, 1, MakeBand({{0, 20}, {300, 20}}));
  auto* transition = static_cast<TransitionInfo*>(NewAttachedBlock(sizeof(TransitionInfo), true));
  main->transition = transition;
  Key(100, 150, {{0, 10}, {40, 10}, {50, 0}});
  // The key has a fade-out alone, so the event is split at 100. The transition sits at the start
  // of the clip and therefore moves to the new event in front, while main becomes the later part.
  AttachKeys(&ctx->mainList, &keys, ctx);
  EXPECT_EQ(
      KeyedOf(&ctx->mainList),
      (std::vector<Keyed>{{0, 100, 1, 0, 0, {}}, {100, 300, 1, 100, 150, {{0, 10}, {40, 10}, {50, 0}}}}));
  EditEvent* before = AsEvent(ctx->mainList.next);
  EXPECT_EQ(before->transition, transition);
  EXPECT_EQ(main->transition, nullptr);
  EXPECT_EQ(PointsOf(before->rubberBand), (Points{{0, 20}, {100, 20}}));
  // The curve of length 300 is shared out as 100 and 200, and each part starts at 0.
  EXPECT_EQ(PointsOf(main->rubberBand), (Points{{0, 20}, {200, 20}}));
}

TEST_F(KeysTest, AttachKeysReleasesAKeyWithoutACurve) {
  Append(&ctx->mainList, 0, 300);
  // Appended without Key(), so no curve is set on it. Such a key is dropped, and the main event is
  // neither split nor turned black.
  Append(&keys, 100, 150, kKeyClip);
  AttachKeys(&ctx->mainList, &keys, ctx);
  EXPECT_EQ(KeyedOf(&ctx->mainList), (std::vector<Keyed>{{0, 300, 0, 0, 0, {}}})) << "the gap stays a gap";
  EXPECT_TRUE(ListIsEmpty(&keys));
}

TEST_F(KeysTest, AttachKeysWithoutMemoryKeepsWhatIsNotAttached) {
  Append(&ctx->mainList, 0, 100, 1);
  Append(&ctx->mainList, 100, 150);
  Append(&ctx->mainList, 150, 300, 3);
  EditEvent* key = Key(50, 200, {{0, 10}, {150, 10}});
  // The key has to be cut at 100 and again at 150, and the first cut uses up the single event
  // left.
  StarvePool(1);
  AttachKeys(&ctx->mainList, &keys, ctx);
  EXPECT_TRUE(RunOutOfMemory());
  // What was attached before memory ran out stays attached. The gap under the rest of the key is
  // still clip 0, not black.
  EXPECT_EQ(KeyedOf(&ctx->mainList), (std::vector<Keyed>{{0, 100, 1, 50, 100, {{0, 10}, {50, 10}}},
                                                         {100, 150, 0, 0, 0, {}},
                                                         {150, 300, 3, 0, 0, {}}}));
  // The key stays in the list with the part not handed out, 100 to 200, and a curve cut to match.
  ASSERT_EQ(keys.next, key);
  EXPECT_EQ(key->recordStart, 100);
  EXPECT_EQ(PointsOf(key->keyBand), (Points{{0, 10}, {100, 10}}));
}

TEST_F(KeysTest, AttachKeysWithoutMemoryForACurveCutKeepsTheKeyWhole) {
  Append(&ctx->mainList, 0, 100, 1);
  Append(&ctx->mainList, 100, 300, 2);
  EditEvent* key = Key(50, 200, {{0, 10}, {150, 10}});
  // Every request from the next one on fails, so the curve cannot be cut at 100 and not even the
  // first part is attached.
  host.Allocator().FailFrom(host.Allocator().Requests() + 1);
  AttachKeys(&ctx->mainList, &keys, ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(KeyedOf(&ctx->mainList), (std::vector<Keyed>{{0, 100, 1, 0, 0, {}}, {100, 300, 2, 0, 0, {}}}));
  ASSERT_EQ(keys.next, key);
  EXPECT_EQ(key->recordStart, 50);
  EXPECT_EQ(PointsOf(key->keyBand), (Points{{0, 10}, {150, 10}}));
}

}  // namespace
