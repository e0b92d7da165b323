/*
 * Checks which places in a project's audio would get another fade if the sound followed its
 * picture. Each case builds a small project as JSON, with two video rolls, a transition track and
 * one audio track, and lists the record times at which AudioDifferences should report a place.
 * Audio that does not come from the picture above it is left alone, unless it has a fade of its
 * own that no picture accounts for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/import/AudioAgreement.h"

namespace {

using nlohmann::json;

/// An item of clip `clip` over [start, end), with a curve when it fades.
json Item(int clip, int start, int end, int fadeIn = 0, int fadeOut = 0) {
  // Curve points are offsets from the item's start, not record times. For an item over 70 to 200
  // with a fade-in of 30 they are (0, 0), (30, 10) and (130, 10); one over 0 to 100 with a
  // fade-out of 30 has (0, 10), (70, 10) and (100, 0). An item without fades gets no curve at all.
  json item = {{"clip", clip}, {"start", start}, {"end", end}};
  if (fadeIn == 0 && fadeOut == 0) return item;
  int length = end - start;
  json points = json::array();
  if (fadeIn > 0) points.push_back({0, 0});
  points.push_back({fadeIn, 10});
  points.push_back({length - fadeOut, 10});
  if (fadeOut > 0) points.push_back({length, 0});
  item["curve"] = {{"max", 20}, {"points", points}};
  return item;
}

/// A project of clips 1 and 2 (file 1 from 0 and from 500) and 3 (file 2),
/// with the given roll, transitions and one audio track of channel mask 2.
json Project(const json& rollA, const json& rollB, const json& cuts, const json& audio) {
  json clips = json::array();
  clips.push_back({{"id", 1}, {"file", 1}, {"in", 0}});
  clips.push_back({{"id", 2}, {"file", 1}, {"in", 500}});
  clips.push_back({{"id", 3}, {"file", 2}, {"in", 0}});
  // Differs from clip 3 in its speed alone, so a mismatch between the two can come from nothing
  // else.
  clips.push_back({{"id", 4}, {"file", 2}, {"in", 0}, {"speed", 50}});
  json tracks = json::array();
  tracks.push_back({{"id", 0}, {"type", "video"}, {"items", rollA}});
  tracks.push_back({{"id", 1}, {"type", "video"}, {"items", rollB}});
  tracks.push_back({{"id", 3}, {"type", "transition"}, {"items", cuts}});
  tracks.push_back({{"id", 4}, {"type", "audio"}, {"channels", 2}, {"items", audio}});
  return {{"clips", clips}, {"tracks", tracks}};
}

/// Items of a list, each an object.
json Items(std::initializer_list<json> items) {
  // Built by push_back so that a single item still gives an array; a braced json of one element
  // may instead become a copy of that element, depending on the compiler.
  json list = json::array();
  for (const json& item : items) list.push_back(item);
  return list;
}

struct Case {
  const char* name;
  json project;
  std::vector<int64_t> differAt;  // the record times of the places that differ
};

// The picture cuts or dissolves around frame 100. In the dissolve cases roll B starts at 70 and
// overlaps the tail of roll A until 100, so sound that cuts at 100 is reported at 70, where the
// dissolve begins. A fade-out is reported where it starts: 10 frames before an end at 190 gives
// 180. Matching fades, and plain sound with another clip, speed or no picture, give nothing.
TEST(AudioAgreement, PlacesDifferWhereFollowingThePictureChangesAFade) {
  json none = json::array();
  json cut = Items({Item(1, 0, 100)});
  json dissolveIn = Items({json{{"clip", 9}, {"start", 100}, {"end", 130}}});
  json dissolve = Items({json{{"clip", 9}, {"start", 70}, {"end", 100}}});
  const Case cases[] = {
      {"a cut under a cut",
       Project(cut, Items({Item(3, 100, 200)}), none, Items({Item(1, 0, 100), Item(3, 100, 200)})),
       {}},
      {"a dissolve under a dissolve",
       Project(cut, Items({Item(3, 70, 200)}), dissolve,
               Items({Item(1, 0, 100, 0, 30), Item(3, 70, 200, 30)})),
       {}},
      {"a cut under a dissolve",
       Project(cut, Items({Item(3, 70, 200)}), dissolve, Items({Item(1, 0, 100), Item(3, 100, 200)})),
       {70}},
      {"a cut under a dissolve from black",
       Project(none, Items({Item(3, 100, 200)}), dissolveIn, Items({Item(3, 100, 200)})),
       {100}},
      {"a fade under a dissolve from black",
       Project(none, Items({Item(3, 100, 200)}), dissolveIn, Items({Item(3, 100, 200, 30)})),
       {}},
      {"a fade under a cut", Project(cut, none, none, Items({Item(1, 0, 100, 10)})), {0}},
      {"sound past its picture", Project(cut, none, none, Items({Item(1, 0, 190)})), {}},
      {"other source material", Project(cut, none, none, Items({Item(2, 0, 100)})), {}},
      {"another file", Project(cut, none, none, Items({Item(3, 0, 100)})), {}},
      {"another speed", Project(Items({Item(3, 0, 100)}), none, none, Items({Item(4, 0, 100)})), {}},
      {"audio over no picture", Project(none, none, none, Items({Item(1, 0, 100)})), {}},
      {"a fade past its picture", Project(cut, none, none, Items({Item(1, 0, 190, 0, 10)})), {180}},
      {"a crossfade over no picture",
       Project(none, none, none, Items({Item(1, 0, 100, 0, 30), Item(3, 70, 200, 30)})),
       {70}},
      {"no audio", Project(cut, none, none, none), {}},
  };
  for (const Case& c : cases) {
    std::vector<int64_t> found;
    for (const AudioDifference& d : AudioDifferences(c.project)) {
      EXPECT_EQ(d.channel, 2) << c.name;
      found.push_back(d.recordStart);
    }
    // Compares order and number too, so a place reported twice, or once for each side of a
    // crossfade, fails the case.
    EXPECT_EQ(found, c.differAt) << c.name;
  }
}

}  // namespace
