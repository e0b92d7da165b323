#pragma once
// A workspace for the audio tests: events and curves made by hand, a project
// tree for clips whose curves are read, and a teardown that checks that every
// block of the run is freed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/chunks/ChunkStore.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/ChunkTags.h"
#include "module/model/EdlContext.h"
#include "module/video/RubberBand.h"
#include "module/video/TransitionInfo.h"
#include "tests/support/BandFixture.h"
#include "tests/support/TestHost.h"

/// A point as tests write it: {time, level}.
struct Pt {
  int32_t time;
  int16_t level;
};

struct AudioBench {
  TestHost host;
  ChunkStore store;
  EdlContext* ctx = nullptr;

  AudioBench() {
    ctx = NewWorkspace();
    ctx->eventsPerBlock = 64;
    ListInit(&ctx->mainList);
    for (EventList& list : ctx->audio) ListInit(&list);
    host.SetProject(&store, 30, "audio", "audio.prj");
  }
  ~AudioBench() {
    FreeAllAttachedBlocks();
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }

  /// A registered curve block holding exactly `points`.
  RubberBand* Band(const std::vector<Pt>& points) {
    CurvePoints pairs;
    for (const Pt& p : points) pairs.emplace_back(p.time, p.level);
    return MakeBand(pairs);
  }

  /// A new event [start, end) on `channels`, appended to `list` when given.
  EditEvent* Event(int32_t start, int32_t end, int16_t channels, EventList* list = nullptr,
                   ChunkRef clip = 1) {
    EditEvent* event = NewEvent(ctx);
    event->clipRef = clip;
    event->recordStart = start;
    event->recordEnd = end;
    event->channels = channels;
    if (list != nullptr) ListInsertAfter(event, list->prev);
    return event;
  }

  /// An event with curve `points` appended to `list`.
  EditEvent* Curved(int32_t start, int32_t end, int16_t channels, EventList* list,
                    const std::vector<Pt>& points) {
    EditEvent* event = Event(start, end, channels, list);
    event->rubberBand = Band(points);
    return event;
  }

  /// A TREC chunk with a RBND of maximum `maximum` and one RPNT per point.
  ChunkRef Clip(const std::vector<Pt>& points, int16_t maximum = 20) {
    ChunkRef trec = store.Add(0, kTagTREC, 0);
    ChunkRef rbnd = store.Add(trec, kTagRBND, 0, PayloadWriter().Int16(maximum).Take());
    for (const Pt& p : points)
      store.Add(rbnd, kTagRPNT, 0, PayloadWriter().Int32(p.time).Int16(p.level).Take());
    return trec;
  }

  /// A clip event read from the project: [start, end) with curve `points`.
  EditEvent* ClipEvent(int32_t start, int32_t end, int16_t channels, EventList* list,
                       const std::vector<Pt>& points) {
    return Event(start, end, channels, list, Clip(points));
  }

  /// Empties the pool's free list and forgets the events its block has not
  /// handed out, so the next event needs a new block.
  void DrainPool() {
    while (ListPopFirst(&ctx->freeEvents) != nullptr) {
    }
    ctx->untouchedEvents = 0;
  }
};

/// "(t,l)(t,l)..." of a curve, or "-" without one.
inline std::string Points(const RubberBand* band) {
  if (band == nullptr) return "-";
  std::string text;
  for (int32_t k = 0; k < band->count; ++k) {
    const RubberPoint* p = BandPoint(const_cast<RubberBand*>(band), k);
    text += "(" + std::to_string(p->time) + "," + std::to_string(p->level) + ")";
  }
  return text;
}

/// "[start,end)" of an event.
inline std::string Span(const EditEvent* event) {
  return "[" + std::to_string(event->recordStart) + "," + std::to_string(event->recordEnd) + ")";
}

/// One event as "[s,e) chN curve", with " DISS[s,e)<-[s,e)" for its transition
/// and " {sub sub}" for its sub-events.
inline std::string Describe(const EditEvent* event) {
  std::string text = Span(event) + " ch" + std::to_string(event->channels) + " " + Points(event->rubberBand);
  if (event->clipRef == 0) text += " gap";
  if (const TransitionInfo* t = event->transition) {
    text +=
        " " + std::string(t->code, 4) + "[" + std::to_string(t->start) + "," + std::to_string(t->end) + ")<-";
    text += t->outgoing == nullptr ? "none" : Span(t->outgoing) + (t->outgoing->clipRef == 0 ? "gap" : "");
  }
  if (event->subEvents.next != &event->subEvents) {
    text += " {";
    for (const ListNode* node = event->subEvents.next; node != &event->subEvents; node = node->next) {
      if (node != event->subEvents.next) text += " ";
      text += Span(static_cast<const EditEvent*>(node));
    }
    text += "}";
  }
  return text;
}

/// Every event of a list, " | " between them; also checks the back links.
inline std::string Describe(const EventList* list) {
  std::string text;
  for (const ListNode* node = list->next; node != list; node = node->next) {
    EXPECT_EQ(node->next->prev, node) << "broken back link";
    if (node != list->next) text += " | ";
    text += Describe(static_cast<const EditEvent*>(node));
  }
  return text;
}
