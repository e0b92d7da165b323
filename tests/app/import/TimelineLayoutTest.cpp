#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"

namespace {

using nlohmann::json;

EditorialTime At(double frames, double rate = 30) { return {frames, rate}; }

EditorialItem Clip(const std::string& reel, double sourceStart, double length, double origin = 0) {
  EditorialItem item;
  item.kind = EditorialItemKind::kClip;
  item.duration = At(length);
  item.clip.name = reel;
  item.clip.media = {reel, reel, reel, false, At(origin), {}};
  item.clip.sourceStart = At(sourceStart);
  return item;
}

// The kind is left at its default, which counts as a gap.
EditorialItem Gap(double length) {
  EditorialItem item;
  item.duration = At(length);
  return item;
}

EditorialItem Dissolve(double before, double after) {
  EditorialItem item;
  item.kind = EditorialItemKind::kTransition;
  item.EditTransition().inOffset = At(before);
  item.EditTransition().outOffset = At(after);
  return item;
}

/// The laid-out project, checked to be one the loader accepts.
LaidOutTimeline LayOut(const EditorialTimeline& timeline, Warnings* warnings = nullptr,
                       LayoutOptions options = {}) {
  auto laid = LayOutTimeline(timeline, options, warnings);
  if (auto* message = std::get_if<Failure>(&laid)) ADD_FAILURE() << message->message;
  if (!std::holds_alternative<LaidOutTimeline>(laid)) return {};
  LaidOutTimeline out = std::get<LaidOutTimeline>(laid);
  auto load = LoadProjectText(out.project.dump(), "laid-out.json");
  if (auto* message = std::get_if<Failure>(&load))
    ADD_FAILURE() << message->message << "\n" << out.project.dump(1);
  return out;
}

// An id that is not found gives a null value. Items then throws on it, since value() needs an
// object; a track that exists without items reads as an empty list.
json Track(const json& project, int id) {
  for (const json& track : project["tracks"]) {
    if (track["id"] == id) return track;
  }
  return json();
}

json Items(const json& project, int id) { return Track(project, id).value("items", json::array()); }

// The braces make a two-element array, to be compared with json({start, end}).
json Span(const json& item) { return {item["start"], item["end"]}; }

TEST(LayOutTimeline, DissolveMovesTheIncomingClipToTheOtherSide) {
  EditorialTimeline timeline;
  // The cut lies at 60, and the dissolve covers 50 to 80. Both clips must exist over all of it, so
  // each is lengthened on its own side. A straight cut needs no second side, which is why Z
  // follows Y on A.
  timeline.videoTracks.push_back(
      {"V1", {Clip("X", 100, 60), Dissolve(10, 20), Clip("Y", 200, 90), Clip("Z", 0, 30)}});
  json project = LayOut(timeline).project;
  // X on B runs on to 60 + 20; Y on A starts 10 before the cut, its source 10 earlier; Z stays on A.
  ASSERT_EQ(Items(project, 1).size(), 1u);
  EXPECT_EQ(Span(Items(project, 1)[0]), json({0, 80}));
  ASSERT_EQ(Items(project, 0).size(), 2u);
  EXPECT_EQ(Span(Items(project, 0)[0]), json({50, 150}));
  EXPECT_EQ(Span(Items(project, 0)[1]), json({150, 180}));
  json cut = Items(project, 3)[0];
  EXPECT_EQ(Span(cut), json({50, 80}));
  // Each pair starts with a string, so the JSON library builds an object here, not an array of
  // arrays.
  EXPECT_EQ(cut["effect"], json({{"code", "DISS"}, {"toVideoA", true}}));
  // The source of Y moves back with its start, from 200 to 190.
  EXPECT_EQ(project["clips"][1]["in"], 190);
}

TEST(LayOutTimeline, FadesToAndFromBlackNextToGaps) {
  EditorialTimeline timeline;
  // The fades next to the gap stay inside X. Y runs from 90 to 120 and has a fade of 10 after its
  // end, so it is lengthened to 130 to have picture to fade.
  timeline.videoTracks.push_back(
      {"V1",
       {Dissolve(0, 15), Clip("X", 0, 60), Dissolve(20, 0), Gap(30), Clip("Y", 0, 30), Dissolve(0, 10)}});
  json project = LayOut(timeline).project;
  EXPECT_EQ(Span(Items(project, 1)[0]), json({0, 60}));
  EXPECT_EQ(Span(Items(project, 1)[1]), json({90, 130}));
  json cuts = Items(project, 3);
  ASSERT_EQ(cuts.size(), 3u);
  EXPECT_EQ(Span(cuts[0]), json({0, 15}));  // from black: goes to X on B
  EXPECT_FALSE(cuts[0]["effect"]["toVideoA"]);
  EXPECT_EQ(Span(cuts[1]), json({40, 60}));  // to black, on A
  EXPECT_TRUE(cuts[1]["effect"]["toVideoA"]);
  EXPECT_EQ(Span(cuts[2]), json({120, 130}));
}

TEST(LayOutTimeline, UpperTracksAndAudioFadeTheirCurves) {
  EditorialTimeline timeline;
  timeline.videoTracks.push_back({"V1", {Clip("BG", 0, 300)}});
  timeline.videoTracks.push_back(
      {"V2", {Gap(50), Dissolve(0, 10), Clip("K1", 0, 100), Dissolve(10, 10), Clip("K2", 10, 50)}});
  timeline.audioTracks.push_back({"A1", {Clip("S", 0, 100), Dissolve(15, 15), Clip("T", 0, 100)}});
  json project = LayOut(timeline).project;
  json base = Items(project, 4);
  // K1 to K2 over [140, 160): K1 fades out to the middle, K2 fades in from
  // there, its source from its own start: never both keys at once, so both
  // lie on the track itself.
  ASSERT_EQ(base.size(), 2u);
  EXPECT_TRUE(Track(project, 5).is_null());  // the overflow track has nothing
  EXPECT_EQ(Span(base[0]), json({50, 150}));
  EXPECT_EQ(base[0]["curve"]["points"], json({{0, 0}, {10, 10}, {90, 10}, {100, 0}}));
  EXPECT_EQ(Span(base[1]), json({150, 200}));
  EXPECT_EQ(base[1]["curve"]["points"], json({{0, 0}, {10, 10}, {50, 10}}));
  EXPECT_EQ(project["clips"][2]["in"], 10);
  json s = Items(project, 6), t = Items(project, 7);
  EXPECT_EQ(Track(project, 6)["channels"], 1);
  EXPECT_EQ(Track(project, 7)["channels"], 1);
  EXPECT_EQ(s[0]["curve"], json({{"max", 20}, {"points", {{0, 10}, {85, 10}, {115, 0}}}}));
  EXPECT_EQ(Span(t[0]), json({85, 200}));
}

// The roll's dissolve over [90, 110) plays unkeyed: each key is cut out of
// it, a fade that reaches into it ending (or beginning) at its edge, and a
// key within it is left out; one warning names every key cut.
TEST(LayOutTimeline, KeysAreLiftedOffTheRollsTransitions) {
  EditorialTimeline timeline;
  timeline.videoTracks.push_back({"V1", {Clip("A", 0, 100), Dissolve(10, 10), Clip("B", 100, 100, 0)}});
  // K1 [50, 100) fades out over its last 20 frames, to black at 100; K3
  // [105, 160) from 105, fading in over 15 frames from the gap before; K2
  // [95, 105) lies inside the dissolve.
  timeline.videoTracks.push_back({"V2", {Gap(50), Clip("K1", 0, 50), Dissolve(20, 0)}});
  timeline.videoTracks.push_back({"V3", {Gap(105), Dissolve(0, 15), Clip("K3", 0, 55)}});
  timeline.videoTracks.push_back({"V4", {Gap(95), Clip("K2", 0, 10)}});
  Warnings warnings;
  json project = LayOut(timeline, &warnings).project;
  json k1 = Items(project, 4), k3 = Items(project, 6);
  ASSERT_EQ(k1.size(), 1u);
  EXPECT_TRUE(Track(project, 8).is_null());  // K2 is gone
  EXPECT_EQ(Span(k1[0]), json({50, 90}));
  EXPECT_EQ(k1[0]["curve"]["points"], json({{0, 10}, {30, 10}, {40, 0}}));  // the fade-out from 80 ends at 90
  ASSERT_EQ(k3.size(), 1u);
  EXPECT_EQ(Span(k3[0]), json({110, 160}));
  EXPECT_EQ(k3[0]["curve"]["points"], json({{0, 0}, {10, 10}, {50, 10}}));  // what is left of its fade-in
  EXPECT_EQ(project["clips"][4]["in"], 5);  // K3's source from 110 (after A, B and the dissolve's clip)
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, "clip-trimmed");
  EXPECT_EQ(
      warnings[0].text,
      "V1: the dissolve at 01:00:03:00 to 01:00:03:20 plays unkeyed, the list cannot key over a transition; "
      "V2 clip \"K1\", V3 clip \"K3\" and V4 clip \"K2\" are left out there");
}

// A fade to black over [50, 60) and a fade from black that asks for [45,
// 65) across a gap of 5: the second begins where the first ends, and says so.
TEST(LayOutTimeline, TransitionsThatOverlapBeginOneAfterTheOther) {
  EditorialTimeline timeline;
  timeline.videoTracks.push_back(
      {"V1", {Clip("X", 0, 50), Dissolve(0, 10), Gap(5), Dissolve(10, 10), Clip("Y", 100, 50, 0)}});
  Warnings warnings;
  json cuts = Items(LayOut(timeline, &warnings).project, 3);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(Span(cuts[0]), json({50, 60}));
  EXPECT_EQ(Span(cuts[1]), json({60, 65}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].text,
            "V1: the transition at 01:00:01:25 would begin at 01:00:01:15, before the one before it ends; it "
            "begins at 01:00:02:00");
  // Y shares X's side (neither transition joins the two), where X runs on to 60.
  EXPECT_EQ(
      warnings[1].text,
      "V1 clip \"Y\" at 01:00:01:25: it would overlap the clip before it on its track; its start is cut");
}

// A key fading in from a gap over [40, 60) needs 10 frames of source before
// its clip: its media (origin 100) holds what is before its source start.
TEST(LayOutTimeline, KeysFadeInOnlyOverTheSourceTheirMediaHolds) {
  struct Case {
    double source;       // the key's source start; its media starts at 100
    bool keep;           // --handles keep
    int64_t keyStart;    // where the key starts on its track
    int64_t fade;        // its fade-in, frames
    const char* ending;  // the end of the warning; "" for none
  };
  for (const Case& c :
       {Case{115, false, 40, 20, ""},
        Case{104, false, 46, 14, "its media holds 4 frames; the transition is shortened by 6 frames"},
        Case{100, true, 40, 20, "its media holds 0 frames; its source goes 10 frames before the media"},
        Case{100, false, 50, 10, "its media holds 0 frames; the transition is shortened by 10 frames"}}) {
    EditorialTimeline timeline;
    timeline.videoTracks.push_back({"V1", {Clip("BG", 0, 300)}});
    timeline.videoTracks.push_back({"V2", {Gap(50), Dissolve(10, 10), Clip("K", c.source, 100, 100)}});
    Warnings warnings;
    LayoutOptions options;
    options.keepHandles = c.keep;
    json key = Items(LayOut(timeline, &warnings, options).project, 4).at(0);
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Span(key), json({c.keyStart, 150}));
    EXPECT_EQ(key["curve"]["points"][1], json({c.fade, 10}));
    if (*c.ending == 0) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text,
              std::string("V2 clip \"K\" at 01:00:01:20: the transition before it needs 10 frames "
                          "of source before the clip, ") +
                  c.ending);
  }
}

TEST(LayOutTimeline, RateComesFromTheSourceAndRefusesOthers) {
  EditorialTimeline timeline;
  timeline.videoTracks.push_back({"V1", {Clip("X", 0, 30)}});
  timeline.videoTracks[0].items[0].duration = At(30, 30000.0 / 1001);
  LaidOutTimeline laid = LayOut(timeline);
  EXPECT_EQ(laid.frameRate, 30);
  EXPECT_EQ(laid.dropFrame, true);

  timeline.videoTracks[0].items[0].duration = At(30, 15);
  auto refused = LayOutTimeline(timeline, {}, nullptr);
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_NE(std::get<Failure>(refused).message.find("15"), std::string::npos);
  // --frame-rate wins: 30 frames at 15 fps are 60 at 30.
  json project = LayOut(timeline, nullptr, FrameRateOnly(30)).project;
  EXPECT_EQ(Span(Items(project, 1)[0]), json({0, 60}));
}

// Without a global start the rate is the one most of the items are in, by
// duration, among the rates a list has; audio alone is counted at 30.
TEST(LayOutTimeline, RateIsTheOneMostItemsAreCountedIn) {
  struct Case {
    std::vector<std::pair<double, double>> video;  // rate, length in frames at that rate
    double audioRate;                              // one audio clip of 1 s at this rate; 0 for none
    int rate;                                      // 0: refused
    bool warned;                                   // the rate warning of audio alone
  };
  for (const Case& c : {Case{{{23.98, 48}}, 0, 24, false}, Case{{{25, 25}, {24, 72}}, 0, 24, false},
                        Case{{{24, 24}, {50, 500}}, 48000, 24, false}, Case{{{59.94, 60}}, 0, 0, false},
                        Case{{{50, 100}}, 0, 0, false}, Case{{}, 44100, 30, true}}) {
    EditorialTimeline timeline;
    EditorialTrack video{"V1", {}};
    for (auto [rate, frames] : c.video) {
      video.items.push_back(Clip("C" + std::to_string(video.items.size()), 0, 0));
      video.items.back().duration = At(frames, rate);
    }
    timeline.videoTracks.push_back(video);
    if (c.audioRate > 0) {
      timeline.audioTracks.push_back({"A1", {Clip("S", 0, 0)}});
      timeline.audioTracks[0].items[0].duration = At(c.audioRate, c.audioRate);
    }
    Warnings warnings;
    LayoutOptions options;
    options.recordBlack = true;  // audio alone is written only over black
    auto laid = LayOutTimeline(timeline, options, &warnings);
    SCOPED_TRACE(std::to_string(c.video.empty() ? c.audioRate : c.video[0].first));
    if (c.rate == 0) {
      EXPECT_TRUE(std::holds_alternative<Failure>(laid));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<LaidOutTimeline>(laid));
    EXPECT_EQ(std::get<LaidOutTimeline>(laid).frameRate, c.rate);
    bool rateWarned = std::any_of(warnings.begin(), warnings.end(),
                                  [](const Warning& warning) { return warning.kind == "frame-rate"; });
    EXPECT_EQ(rateWarned, c.warned);
  }
  // A given rate wins, without a word, for audio alone too.
  EditorialTimeline audio;
  audio.audioTracks.push_back({"A1", {Clip("S", 0, 44100)}});
  audio.audioTracks[0].items[0].duration = At(44100, 44100);
  Warnings warnings;
  LayoutOptions at25 = FrameRateOnly(25);
  at25.recordBlack = true;
  EXPECT_EQ(LayOut(audio, &warnings, at25).frameRate, 25);
  EXPECT_TRUE(std::none_of(warnings.begin(), warnings.end(),
                           [](const Warning& warning) { return warning.kind == "frame-rate"; }));
}

// Sound alone rides on video events that record black: on tape that
// replaces the picture, so it is written only when asked for, and said.
TEST(LayOutTimeline, SoundAloneIsWrittenOverBlackOnlyWhenAsked) {
  EditorialTimeline audio;
  audio.audioTracks.push_back({"A1", {Clip("S", 0, 90)}});
  Warnings warnings;
  auto refused = LayOutTimeline(audio, FrameRateOnly(30), &warnings);
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_EQ(std::get<Failure>(refused).message,
            "the timeline has no video, and the list's sound rides on video events: it would record black on "
            "video over its length, 01:00:00:00 to 01:00:03:00 (00:00:03:00), replacing the picture on tape "
            "there; --record-black writes it so");
  LayoutOptions asked = FrameRateOnly(30);
  asked.recordBlack = true;
  warnings.clear();
  ASSERT_TRUE(std::holds_alternative<LaidOutTimeline>(LayOutTimeline(audio, asked, &warnings)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, "record-black");
}

TEST(LayOutTimeline, SpeedChoosesTheInPointThatShowsTheMediaTimeCode) {
  EditorialTimeline timeline;
  timeline.videoTracks.push_back({"V1", {Clip("X", 1000 + 300, 60, 1000), Clip("Y", 1000 + 301, 60, 1000)}});
  timeline.videoTracks[0].items[0].clip.speed = 2.0;
  timeline.videoTracks[0].items[1].clip.speed = 2.0;
  Warnings warnings;
  json project = LayOut(timeline, &warnings).project;
  // At double speed 300 media frames pass in 150, so the in point is 300 / 2 = 150. The project
  // states speed in percent.
  EXPECT_EQ(project["clips"][0], json({{"id", 1}, {"file", 1}, {"in", 150}, {"speed", 200}}));
  ASSERT_EQ(warnings.size(), 1u);  // 301 is odd: no in point shows it at 200%
  EXPECT_EQ(warnings[0].kind, "speed-source");
  EXPECT_EQ(project["files"][0]["timecode"]["frames"], 1000);
}

// Reels show uniquely in six characters, in order of first use on the
// record side, and stay what they are when a clip is added at the end.
TEST(LayOutTimeline, ReelsShowUniquelyAndStayWhenAClipIsAdded) {
  EditorialTimeline timeline;
  EditorialItem later = Clip("", 0, 30);
  later.clip.media = {"b.mov", "", "Normal Clip 2", false, At(0), {}};
  EditorialItem first = Clip("", 0, 30);
  first.clip.media = {"a.mov", "", "Normal Clip 1", false, At(0), {}};
  EditorialItem tape = Clip("K\u014c\u00c9 1", 0, 30);
  timeline.videoTracks.push_back({"V1", {Gap(10), first, later, tape}});
  // On V2, before everything on V1: it is used first.
  EditorialItem key = Clip("", 0, 10);
  key.clip.media = {"c.mov", "", "Normal Clip 3", false, At(0), {}};
  timeline.videoTracks.push_back({"V2", {key}});
  json project = LayOut(timeline).project;
  ASSERT_EQ(project["files"].size(), 4u);
  EXPECT_EQ(project["files"][0]["reel"], "NORMA2");  // a.mov, after c.mov
  EXPECT_EQ(project["files"][1]["reel"], "NORMA3");
  EXPECT_EQ(project["files"][2]["reel"], "K___1");   // neither Ō nor É nor the blank shows
  EXPECT_EQ(project["files"][3]["reel"], "NORMAL");  // c.mov
  timeline.videoTracks[0].items.push_back(first);
  timeline.videoTracks[0].items.back().clip.media.identity = "d.mov";
  // Files are made in the order laid (V1 first): d.mov comes before c.mov.
  json appended = LayOut(timeline).project;
  std::vector<std::string> reels;
  for (const json& file : appended["files"]) reels.push_back(file["reel"]);
  EXPECT_EQ(reels, std::vector<std::string>({"NORMA2", "NORMA3", "K___1", "NORMA4", "NORMAL"}));
}

// A warning names the track, the clip and its record time as the EDL counts
// it, never project frames or ids.
TEST(LayOutTimeline, WarningsNameTheRecordTime) {
  EditorialTimeline timeline;
  timeline.globalStart = At(1080000);  // 10:00:00:00
  EditorialItem empty = Clip("empty", 0, 0);
  EditorialItem wipe = Dissolve(0, 10);
  wipe.EditTransition().kind = EditorialTransitionKind::kWipe;
  wipe.EditTransition().wipeNumber = 25;
  EditorialItem fast = Clip("fast", 301, 30);
  fast.clip.speed = 2.0;
  fast.clip.EditDetails().notCarried.push_back({"effect", "the effect \"Blur\" is not carried"});
  timeline.videoTracks.push_back({"V1", {Clip("X", 0, 30), empty, wipe, fast}});
  EditorialItem key = Clip("key", 0, 30);
  timeline.videoTracks.push_back({"V2", {Gap(15), Dissolve(0, 5), key}});
  timeline.videoTracks[1].items[1].EditTransition().kind = EditorialTransitionKind::kWipe;
  Warnings warnings;
  LayOut(timeline, &warnings);
  std::vector<std::string> texts;
  for (const Warning& warning : warnings) texts.push_back(warning.text);
  EXPECT_EQ(texts,
            std::vector<std::string>({
                "V1 clip \"empty\" at 10:00:01:00: a clip without length is left out",
                "V1 clip \"fast\" at 10:00:01:00: the effect \"Blur\" is not carried",
                "V1 clip \"fast\" at 10:00:01:00: at 200% the EDL's source in is a frame off the "
                "media's time code",
                "V1 at 10:00:01:00: wipe 25 has no wipe code (the EDL has codes for wipes 0 to 17); it "
                "shows the dissolve code",
                "V1: the wipe at 10:00:01:00 to 10:00:01:10 plays unkeyed, the list cannot key over a "
                "transition; V2 clip \"key\" is left out there",
                "V2: the transition at 10:00:00:15 becomes a fade",
            }));
}

TEST(LayOutTimeline, RecordStartsBeforeTheItemBeforeAreRefused) {
  EditorialTimeline timeline;
  timeline.globalStart = At(108000);
  EditorialItem late = Clip("X", 0, 30);
  late.recordStart = At(108000 + 60);
  EditorialItem early = Clip("Y", 0, 30);
  early.recordStart = At(108000 + 70);
  timeline.videoTracks.push_back({"V1", {late}});
  LaidOutTimeline laid = LayOut(timeline);
  EXPECT_EQ(laid.startFrame, 108000);
  EXPECT_EQ(Span(Items(laid.project, 1)[0]), json({60, 90}));
  timeline.videoTracks[0].items.push_back(early);
  auto refused = LayOutTimeline(timeline, {}, nullptr);
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_EQ(std::get<Failure>(refused).message, "V1 item 2: it starts before the item before it ends");
}

}  // namespace
