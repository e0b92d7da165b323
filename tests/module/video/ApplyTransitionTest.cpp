/*
 * Checks how a transition event becomes a TransitionInfo on the incoming clip. A test fills the
 * two video tracks, videoA and mainList, and Apply opens a cursor on each and hands over one
 * transition. An option in the event picks the target track; the other track supplies a copy of
 * the outgoing clip and is then blanked for the interval. The last test takes away events or
 * memory at several stages and counts that no event is lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/ApplyTransition.h"
#include "module/video/TransitionInfo.h"
#include "tests/module/video/VideoTestSupport.h"

namespace {

constexpr ChunkRef kEffectClip = 50;

class ApplyTransitionTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ListInit(&ctx->videoA);
    ListInit(&ctx->mainList);
  }
  /// A transition-track event from `start` to `end` going to video A or B;
  /// `code` is its four-character effect code.
  EditEvent* Transition(int32_t start, int32_t end, const char* code, bool toVideoA = false) {
    // The event is in no list, and ApplyTransition gives it back to the pool, so a test must not
    // read it after Apply.
    EditEvent* event = Event(start, end, kEffectClip);
    // The 60 and 70 are marks to be found again in the TransitionInfo.
    event->sourceFile = 60;
    event->sourceOffset = 70;
    event->effectOptions[1] = toVideoA ? 1 : 0;
    for (int k = 0; k < 4; ++k) event->effectCode[k] = code[k];
    return event;
  }
  /// Fills `list` with `spans`, end to end.
  void Fill(EventList* list, const std::vector<Span>& spans) {
    for (const Span& span : spans) Append(list, span.start, span.end, span.clip);
  }
  void Apply(EditEvent* transition) {
    TrackCursor videoA = OpenTrackCursor(&ctx->videoA);
    TrackCursor mainList = OpenTrackCursor(&ctx->mainList);
    ApplyTransition(transition, &videoA, &mainList, ctx);
  }
  /// The events of `list` carrying a transition, first to last.
  static std::vector<EditEvent*> Targets(EventList* list) {
    std::vector<EditEvent*> targets;
    for (ListNode* node = list->next; node != list; node = node->next) {
      if (AsEvent(node)->transition != nullptr) targets.push_back(AsEvent(node));
    }
    return targets;
  }
};

std::string CodeOf(const TransitionInfo* info) { return std::string(info->code, 4); }

TEST_F(ApplyTransitionTest, DissolveOrWipeGoesToTheIncomingClip) {
  //   other:  | X ....... T |  gap  |          target: | gap | Y (from S) ...... |
  for (bool toVideoA : {false, true}) {
    // After WI any two characters will do, so WIxy is as much a wipe as WI12.
    for (const char* code : {"DISS", "WI12", "WIxy"}) {
      ListInit(&ctx->videoA);
      ListInit(&ctx->mainList);
      EventList* target = toVideoA ? &ctx->videoA : &ctx->mainList;
      EventList* other = toVideoA ? &ctx->mainList : &ctx->videoA;
      EditEvent* x = Append(other, 0, 50, 1, MakeBand({{0, 20}, {50, 0}}));
      // Remembered before the cut, because the outgoing copy must hold this very band while x ends
      // up with a curve cut at 30.
      RubberBand* xBand = x->rubberBand;
      Append(other, 50, 100);
      Append(target, 0, 30);
      EditEvent* y = Append(target, 30, 100, 2);
      Apply(Transition(30, 50, code, toVideoA));

      EXPECT_EQ(Targets(target), std::vector<EditEvent*>{y});
      EXPECT_EQ(Shape(target), (std::vector<Span>{{0, 30, 0}, {30, 100, 2}}));
      const TransitionInfo* info = y->transition;
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->effectClip, kEffectClip);
      EXPECT_EQ(info->effectFile, 60);
      EXPECT_EQ(info->start, 30);
      EXPECT_EQ(info->end, 50);
      EXPECT_EQ(info->effectSourceOffset, 70);
      EXPECT_EQ(CodeOf(info), code);
      const EditEvent* outgoing = info->outgoing;
      ASSERT_NE(outgoing, nullptr);
      EXPECT_NE(outgoing, x);
      EXPECT_EQ(outgoing->clipRef, 1);
      EXPECT_EQ(outgoing->recordStart, 0);
      EXPECT_EQ(outgoing->recordEnd, 50) << "the copy is of X as it stood";
      EXPECT_EQ(outgoing->rubberBand, xBand);
      EXPECT_TRUE(ListIsEmpty(&outgoing->subEvents));
      EXPECT_EQ(Shape(other), (std::vector<Span>{{0, 30, 1}, {30, 100, 0}})) << "X ends at S";
      // The curve falls from 20 to 0 over a length of 50, so at 30 its level is 20 - 20 * 30 / 50
      // = 8.
      EXPECT_EQ(PointsOf(x->rubberBand), (Points{{0, 20}, {30, 8}}));
    }
  }
}

TEST_F(ApplyTransitionTest, TargetHasTheLongestShareAndTrimsTheTransition) {
  // The transition's shares in the clips are 10 and 20 in the second case, 10 and 10 in the third,
  // and 10, 15 and 15 in the fourth. In the last they are 30000 and 35000; held in a signed 16-bit
  // number, 35000 would turn negative and lose.
  const struct {
    std::vector<Span> target;
    int32_t start, end;
    ChunkRef chosen;
    int32_t infoStart, infoEnd;
    std::vector<Span> targetAfter;
  } kCases[] = {
      // Reaching past the target clip on both sides: trimmed to it.
      {{{0, 40, 0}, {40, 60, 2}, {60, 100, 0}}, 30, 80, 2, 40, 60, {{0, 40, 0}, {40, 60, 2}, {60, 100, 0}}},
      // Over two clips: the longer share wins.
      {{{0, 50, 2}, {50, 100, 3}}, 40, 70, 3, 50, 70, {{0, 50, 2}, {50, 100, 3}}},
      // Equal shares: the earlier wins, and is split at the transition's start.
      {{{0, 50, 2}, {50, 100, 3}}, 40, 60, 2, 40, 50, {{0, 40, 2}, {40, 50, 2}, {50, 100, 3}}},
      // An event wholly inside scores its length; the later of equal shares loses.
      {{{0, 30, 2}, {30, 45, 3}, {45, 100, 4}}, 20, 60, 3, 30, 45, {{0, 30, 2}, {30, 45, 3}, {45, 100, 4}}},
      // Shares beyond 16 bits compare by their full values.
      {{{0, 40000, 2}, {40000, 100000, 3}},
       10000,
       75000,
       3,
       40000,
       75000,
       {{0, 40000, 2}, {40000, 100000, 3}}},
  };
  for (const auto& c : kCases) {
    ListInit(&ctx->videoA);
    ListInit(&ctx->mainList);
    Fill(&ctx->mainList, c.target);
    Append(&ctx->videoA, 0, c.target.back().end, 1);
    Apply(Transition(c.start, c.end, "DISS"));
    std::vector<EditEvent*> targets = Targets(&ctx->mainList);
    ASSERT_EQ(targets.size(), 1u) << c.start << "-" << c.end;
    EXPECT_EQ(targets[0]->clipRef, c.chosen);
    EXPECT_EQ(targets[0]->transition->start, c.infoStart);
    EXPECT_EQ(targets[0]->transition->end, c.infoEnd);
    // The chosen event starts where the transition does. In the third case that is so only because
    // the clip from 0 to 50 was split at 40.
    EXPECT_EQ(targets[0]->recordStart, c.infoStart);
    EXPECT_EQ(Shape(&ctx->mainList), c.targetAfter);
    std::vector<Span> otherAfter = {{0, c.infoStart, 1}, {c.infoStart, c.infoEnd, 0}};
    if (c.infoEnd < c.target.back().end) otherAfter.push_back({c.infoEnd, c.target.back().end, 1});
    EXPECT_EQ(Shape(&ctx->videoA), otherAfter) << "blanked for the trimmed interval";
  }
}

TEST_F(ApplyTransitionTest, SplitTargetKeepsItsCurveUpToTheStart) {
  EditEvent* y = Append(&ctx->mainList, 0, 50, 2, MakeBand({{0, 20}, {50, 0}}));
  Append(&ctx->mainList, 50, 100, 3);
  Append(&ctx->videoA, 0, 100, 1);
  // Both clips have a share of 10, so the earlier one is taken and split at 40. y becomes the
  // later half and gets the transition, while a new event in front of it takes the earlier half.
  Apply(Transition(40, 60, "DISS"));
  auto* before = AsEvent(y->prev);
  EXPECT_EQ(before->transition, nullptr);
  // The level at 40 is 20 - 20 * 40 / 50 = 4. Times in a curve count from the start of its own
  // event, so the later half begins at 0 again.
  EXPECT_EQ(PointsOf(before->rubberBand), (Points{{0, 20}, {40, 4}}));
  EXPECT_EQ(PointsOf(y->rubberBand), (Points{{0, 4}, {10, 0}}));
}

TEST_F(ApplyTransitionTest, ToBlackMakesABlackEventOfTheInterval) {
  Append(&ctx->mainList, 0, 100);
  Append(&ctx->videoA, 0, 100, 1);
  Apply(Transition(30, 50, "DISS"));
  // The target track holds nothing but a gap, so the part under the transition becomes a black
  // event to carry it. The rest stays a gap.
  EXPECT_EQ(Shape(&ctx->mainList), (std::vector<Span>{{0, 30, 0}, {30, 50, kBlackClip}, {50, 100, 0}}));
  std::vector<EditEvent*> targets = Targets(&ctx->mainList);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0]->clipRef, kBlackClip);
  EXPECT_EQ(targets[0]->transition->start, 30);
  EXPECT_EQ(targets[0]->transition->end, 50);
  EXPECT_EQ(targets[0]->transition->outgoing->clipRef, 1);
  EXPECT_EQ(Shape(&ctx->videoA), (std::vector<Span>{{0, 30, 1}, {30, 50, 0}, {50, 100, 1}}));
}

TEST_F(ApplyTransitionTest, FromBlackHasAnOutgoingGap) {
  Append(&ctx->mainList, 0, 30);
  EditEvent* y = Append(&ctx->mainList, 30, 100, 2);
  Append(&ctx->videoA, 0, 100);
  Apply(Transition(30, 50, "WI03"));
  ASSERT_NE(y->transition, nullptr);
  // The outgoing copy is made even when there is only a gap to leave, so outgoing is not null
  // here.
  EXPECT_EQ(y->transition->outgoing->clipRef, 0);
  EXPECT_EQ(Shape(&ctx->videoA), (std::vector<Span>{{0, 100, 0}})) << "gaps merged again";
}

TEST_F(ApplyTransitionTest, OtherCodesAreCuts) {
  // All four letters of DISS count, W1PE has a digit in place of the I, and case matters.
  const char kCodes[][5] = {"PUSH", {0, 0, 0, 0, 0}, "DIS ", "W1PE", "wipe"};
  for (const auto& code : kCodes) {
    ListInit(&ctx->videoA);
    ListInit(&ctx->mainList);
    Fill(&ctx->mainList, {{0, 30, 0}, {30, 60, 2}, {60, 100, 0}});
    Append(&ctx->videoA, 0, 100, 1);
    int32_t attached = AttachedBlockCount();
    // The clip ends at 60 and would trim a dissolve to 30-60. A cut is not trimmed, so the other
    // track is blanked up to 80.
    Apply(Transition(30, 80, code));
    EXPECT_TRUE(Targets(&ctx->mainList).empty()) << code;
    EXPECT_EQ(AttachedBlockCount(), attached);
    EXPECT_EQ(Shape(&ctx->mainList), (std::vector<Span>{{0, 30, 0}, {30, 60, 2}, {60, 100, 0}}));
    EXPECT_EQ(Shape(&ctx->videoA), (std::vector<Span>{{0, 30, 1}, {30, 80, 0}, {80, 100, 1}}))
        << "blanked for the untrimmed interval";
  }
}

TEST_F(ApplyTransitionTest, RunningOutStopsWithEverythingAccountedFor) {
  enum Failure { kNoEvent, kNoBlock, kNoCurve };
  constexpr int32_t kBlocks = 10;
  // The pool's one-event blocks are taken until there are ten, `spare` of
  // their events given back for the transition; then the pool can grow no
  // more (its block size has come down to nothing) or the host runs out.
  const struct {
    const char* where;
    std::vector<Span> target;
    bool targetBand;
    int spare;
    Failure failure;
    bool attached;  // the TransitionInfo got to its target
  } kCases[] = {
      {"split before the start", {{0, 100, 2}}, false, 0, kNoEvent, false},
      {"curve of the split", {{0, 100, 2}}, true, 1, kNoCurve, false},
      {"transition block", {{0, 30, 0}, {30, 100, 2}}, false, 1, kNoBlock, false},
      {"outgoing copy", {{0, 30, 0}, {30, 100, 2}}, false, 0, kNoEvent, false},
      {"split behind black", {{0, 30, 2}, {30, 100, 0}}, false, 1, kNoEvent, true},
      {"split of the other track", {{0, 30, 0}, {30, 100, 2}}, false, 1, kNoEvent, true},
  };
  for (const auto& c : kCases) {
    // Each case needs a pool of known size, so the fixture is built anew and the out-of-memory
    // mark of the case before is reset.
    TearDown();
    SetUp();
    ResetRunStatus();
    // With one event per block, blockCount is also the number of events, which the sum at the end
    // relies on.
    ctx->eventsPerBlock = 1;
    Fill(&ctx->mainList, c.target);
    if (c.targetBand) AsEvent(ctx->mainList.next)->rubberBand = MakeBand({{0, 20}, {100, 0}});
    Append(&ctx->videoA, 0, 100, 1);
    EditEvent* transition = Transition(30, 50, "DISS");
    std::vector<EditEvent*> held;
    while (ctx->blockCount < kBlocks) held.push_back(NewEvent(ctx));
    ctx->eventsPerBlock = 0;
    for (int k = 0; k < c.spare; ++k) {
      ReleaseEvent(ctx, held.back());
      held.pop_back();
    }
    int32_t attached = AttachedBlockCount();
    if (c.failure == kNoBlock) FailNextRequests(1);
    // Cutting a curve makes two requests, a resize and then the new head, so it is the second that
    // has to fail.
    if (c.failure == kNoCurve) host.Allocator().FailRequest(host.Allocator().Requests() + 2);  // the head

    Apply(transition);
    EXPECT_TRUE(RunOutOfMemory()) << c.where;
    EXPECT_EQ(Shape(&ctx->mainList), c.target) << c.where;
    EXPECT_EQ(Shape(&ctx->videoA), (std::vector<Span>{{0, 100, 1}})) << c.where;
    // In the last two cases the outgoing copy takes the one spare event and the info is attached
    // before the next split fails. It then stays attached, although both tracks keep their old
    // shape.
    EXPECT_EQ(Targets(&ctx->mainList).size(), c.attached ? 1u : 0u) << c.where;
    EXPECT_EQ(AttachedBlockCount(), attached + (c.attached ? 1 : 0)) << c.where;
    int32_t outgoing = c.attached ? 1 : 0;
    // Accounts for the ten events: those on both tracks, in the pool and in the outgoing copy,
    // and, added below, those the test holds back.
    int32_t events = Length(&ctx->mainList) + Length(&ctx->videoA) + Length(&ctx->freeEvents) + outgoing;
    EXPECT_EQ(events + static_cast<int32_t>(held.size()), kBlocks) << c.where << ": an event is lost";
    EXPECT_EQ(ctx->freeEvents.next, transition) << c.where << ": the transition goes back to the pool";
  }
}

}  // namespace
