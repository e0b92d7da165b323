/*
 * Feeds small OTIO documents, built as text, to ReadOtio and checks the timeline, the warnings or
 * the refusal it gives back. The helpers nest: times make ranges, ranges make clips, and clips are
 * joined by commas into the children of a one-track timeline. A test then goes one of two ways:
 * Read expects success and hands over the timeline, while Refusal expects failure and hands over
 * its message. Messages are compared whole almost everywhere, so the wording and the JSON path in
 * them are part of what is checked.
 */
#include <gtest/gtest.h>

#include "app/import/OtioReader.h"

namespace {

// The value and rate are spliced in as bare text, not as numbers, so that a test can write what a
// C++ number or a JSON library would not carry through: NaN, -Infinity, 1e400, or an integer past
// 64 bits.
std::string Time(const std::string& value, const std::string& rate = "30") {
  return R"({"OTIO_SCHEMA": "RationalTime.1", "value": )" + value + R"(, "rate": )" + rate + "}";
}

// Both times get the same rate. A case that needs a bad rate on the start alone has to write the
// TimeRange out by hand.
std::string Range(const std::string& start, const std::string& duration, const std::string& rate = "30") {
  return R"({"OTIO_SCHEMA": "TimeRange.1", "start_time": )" + Time(start, rate) + R"(, "duration": )" +
         Time(duration, rate) + "}";
}

// `extra` goes in just before the closing brace, so it must be empty or begin with a comma.
// Without it the clip plays 30 frames at rate 30, one second, and has no media.
std::string Clip(const std::string& name, const std::string& extra = "") {
  return R"({"OTIO_SCHEMA": "Clip.1", "name": ")" + name + R"(", "source_range": )" + Range("0", "30") +
         extra + "}";
}

/// A timeline whose one video track holds `children` (JSON, comma-separated).
std::string Timeline(const std::string& children, const std::string& name = "T") {
  // The nesting fixes the paths in the expected messages: the track is tracks.children[0], and
  // item n of `children` is tracks.children[0].children[n]. The name comes before "tracks" and the
  // last character closes the timeline itself; tests that edit the finished text rely on both.
  return R"({"OTIO_SCHEMA": "Timeline.1", "name": ")" + name +
         R"(", "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [{"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [)" +
         children + "]}]}}";
}

// A refusal is recorded as a test failure with its message, but does not stop the test: the caller
// goes on with an empty timeline. A test that passes no `warnings` does not look at them.
EditorialTimeline Read(const std::string& text, Warnings* warnings = nullptr, OtioReadOptions options = {}) {
  auto read = ReadOtio(text, "t.otio", options, warnings);
  if (auto* message = std::get_if<Failure>(&read)) ADD_FAILURE() << message->message;
  return std::holds_alternative<EditorialTimeline>(read) ? std::get<EditorialTimeline>(read)
                                                         : EditorialTimeline{};
}

// When the text is read after all, "(read)" comes back in place of a message, so the caller's
// comparison fails and shows why. The name t.otio given here is the prefix of the expected
// messages.
std::string Refusal(const std::string& text, OtioReadOptions options = {}) {
  auto read = ReadOtio(text, "t.otio", options, nullptr);
  return std::holds_alternative<Failure>(read) ? std::get<Failure>(read).message : "(read)";
}

TEST(ReadOtio, RefusesWithTheJsonPath) {
  // The path of the first item of the first track, where the cases built with Timeline() put their
  // fault.
  const std::string kItem = "t.otio: tracks.children[0].children[0]";
  const struct {
    std::string text;
    std::string message;
  } kCases[] = {
      {"[]", "t.otio: the file: expected a Timeline or a SerializableCollection, found no OTIO_SCHEMA"},
      {R"({"OTIO_SCHEMA": "Track.1"})",
       "t.otio: the file: expected a Timeline or a SerializableCollection, found the schema \"Track\""},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "source_range": )" + Range("0", "NaN") + "}"),
       kItem + ".source_range.duration.value: a time or rate cannot be NaN or infinite"},
      {Timeline(R"({"OTIO_SCHEMA": "Gap.1", "source_range": )" + Range("-Infinity", "3") + "}"),
       kItem + ".source_range.start_time.value: a time or rate cannot be NaN or infinite"},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "source_range": {"OTIO_SCHEMA": "TimeRange.1", "start_time": )" +
                Time("0", "0") + R"(, "duration": )" + Time("3") + "}}"),
       kItem + ".source_range.start_time.rate: the rate must be above 0"},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "source_range": )" + Range("0", "-1e400") + "}"),
       kItem + ".source_range.duration.value: the number is too large"},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "source_range": )" + Range("0", "-3") + "}"),
       kItem + ".source_range.duration: the duration is negative"},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "name": 7})"),
       kItem + ".name: expected a string, found the number 7"},
      {Timeline(R"({"OTIO_SCHEMA": "Clip.1", "name": "c"})"),
       kItem + ": the clip has no source_range and its media no available_range"},
      {Timeline(R"({"OTIO_SCHEMA": "Wobble.1"})"),
       kItem + ": the schema \"Wobble\" has no duration; it cannot be placed"},
      {Timeline(Clip("c", R"(, "effects": [{"OTIO_SCHEMA": "LinearTimeWarp.1", "time_scalar": Inf}])")),
       kItem + ".effects[0].time_scalar: a time or rate cannot be NaN or infinite"},
      {R"({"OTIO_SCHEMA": "Timeline.1", "tracks": {"OTIO_SCHEMA": "Track.1"}})",
       "t.otio: tracks: expected a Stack of tracks"},
  };
  // All cases share this one check, so the document is printed to tell which of them failed.
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.text), c.message) << c.text;
}

// A time is refused once it passes the project's frame numbers (32 bits)
// at the rate the timeline is laid out at: its own 24 here, or --frame-rate.
TEST(ReadOtio, RefusesTimesBeyondTheProjectsFrames) {
  // Stops before the index, since the faulty item is [0] in some cases and [1] in others.
  const std::string kItem = "t.otio: tracks.children[0].children";
  auto clip = [](const std::string& start, const std::string& duration, const std::string& rate = "24",
                 const std::string& extra = "") {
    return R"({"OTIO_SCHEMA": "Clip.1", "name": "c", "source_range": )" + Range(start, duration, rate) +
           extra + "}";
  };
  auto gap = [](const std::string& duration) {
    return R"({"OTIO_SCHEMA": "Gap.1", "source_range": )" + Range("0", duration, "24") + "}";
  };
  // `value` is the number as the message prints it, which is not always as the document spells it:
  // 1e308 comes back as 1e+308, while 9223372036854775808 keeps its digits. `fps` is the layout
  // rate, which may differ from the time's own `rate`.
  auto beyond = [](const std::string& value, const std::string& rate, int fps) {
    return ": the time " + value + " at rate " + rate + " does not fit the project's frame range at " +
           std::to_string(fps) + " fps (-2147483647 to 2147483647)";
  };
  // Only the in offset is out of range. Placed between two clips it is item 1, hence the [1] in
  // its path.
  std::string dissolve =
      R"({"OTIO_SCHEMA": "Transition.1", "transition_type": "SMPTE_Dissolve", "in_offset": )" +
      Time("1e20", "24") + R"(, "out_offset": )" + Time("0", "24") + "}";
  // The clip's own source range is small here, so the refusal has to come from the start of the
  // media's available range: 3000000000 is above 2147483647.
  std::string media = R"(, "media_reference": {"OTIO_SCHEMA": "ExternalReference.1", "available_range": )" +
                      Range("3000000000", "100", "24") + "}";
  std::string started = Timeline(clip("0", "24"));
  // Puts the start time in front of the "tracks" key, with a comma after it to keep the JSON
  // whole.
  started.insert(started.find("\"tracks\""), R"("global_start_time": )" + Time("-1e12", "24") + ", ");
  const struct {
    std::string text;
    // When empty, the timeline is laid out at its own rate.
    std::optional<int> frameRate;  // --frame-rate
    std::string message;
  } kCases[] = {
      {Timeline(clip("0", "9223372036854775807")),
       {},
       kItem + "[0].source_range.duration" + beyond("9223372036854775807", "24", 24)},
      {Timeline(clip("0", "9223372036854775808")),
       {},
       kItem + "[0].source_range.duration" + beyond("9223372036854775808", "24", 24)},
      {Timeline(clip("0", "1e308")), {}, kItem + "[0].source_range.duration" + beyond("1e+308", "24", 24)},
      {Timeline(gap("4611686018427387904") + "," + clip("0", "24")),
       {},
       kItem + "[0].source_range.duration" + beyond("4611686018427387904", "24", 24)},
      {Timeline(clip("1e300", "24")), {}, kItem + "[0].source_range.start_time" + beyond("1e+300", "24", 24)},
      {Timeline(clip("-1e300", "24")),
       {},
       kItem + "[0].source_range.start_time" + beyond("-1e+300", "24", 24)},
      // One frame at a rate of almost nothing is almost forever.
      {Timeline(clip("0", "24") + "," + clip("0", "1", "1e-300")),
       {},
       kItem + "[1].source_range.duration" + beyond("1", "1e-300", 24)},
      {Timeline(clip("0", "24") + "," + dissolve + "," + clip("0", "24")),
       {},
       kItem + "[1].in_offset" + beyond("1e+20", "24", 24)},
      {Timeline(clip("0", "24", "24", media)),
       {},
       kItem + "[0].media_reference.available_range.start_time" + beyond("3000000000", "24", 24)},
      {started, {}, "t.otio: global_start_time" + beyond("-1e+12", "24", 24)},
      // 2147483000 frames at 24 fps are 2683353750 at 30.
      {Timeline(gap("2147483000") + "," + clip("0", "24")), 30,
       kItem + "[0].source_range.duration" + beyond("2147483000", "24", 30)},
  };
  // The first option is the name of the wanted timeline, left open here; the second is the frame
  // rate.
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.text, {std::nullopt, c.frameRate}), c.message) << c.text;
  // The gap refused at 30 fps just above is read at the timeline's own 24: the gap and the clip
  // end at frame 2147483024, still below 2147483647.
  EXPECT_EQ(Read(Timeline(gap("2147483000") + "," + clip("0", "24"))).videoTracks[0].items.size(), 2u);
}

TEST(ReadOtio, SyntaxErrorsKeepTheFilesLineAndColumn) {
  // The number words are replaced by marks of their own length, so positions stay.
  std::string message = Refusal("{\"a\": NaN,\n \"b\": -Infinity x}");
  // On the second line -Infinity fills columns 7 to 15 and a space column 16, so the stray x is at
  // 17. A mark of another length would shift it. Only the start of the message is compared, as the
  // rest is the parser's own wording.
  EXPECT_EQ(message.rfind("t.otio: line 2, column 17: invalid JSON: ", 0), 0u) << message;
}

// Only a document the fast parser refuses is marked; a 20-digit number that
// fits 64 bits reads the same whether a number word elsewhere made the
// reader mark the document or not.
TEST(ReadOtio, HugeNumbersReadAlikeWithOrWithoutMarks) {
  const std::string kItem = "t.otio: tracks.children[0].children[0]";
  // The number lies between the largest signed 64-bit value, 9223372036854775807, and the largest
  // unsigned one, 18446744073709551615.
  std::string huge = Clip("c", R"(, "effects": [{"OTIO_SCHEMA": "LinearTimeWarp.1", "time_scalar": )"
                               "12345678901234567890}]");
  std::string word = R"(, "metadata": {"gain": NaN})";
  for (const std::string& extra : {std::string(), word}) {
    // The NaN sits in a second clip, so the huge number keeps its place and both rounds must give
    // the same path and message.
    std::string text = Timeline(huge + (extra.empty() ? "" : ", " + Clip("d", extra)));
    EXPECT_EQ(Refusal(text), kItem + ".effects[0].time_scalar: the number is too large") << text;
  }
  std::string named = Timeline(Clip("c"), "T");
  // Replaces the name together with its quotes, three characters, so that the timeline's name is a
  // bare number.
  named.replace(named.find("\"T\""), 3, "12345678901234567890");
  // Takes off the timeline's closing brace, adds metadata holding a number word, and closes it
  // again.
  std::string marked = named.substr(0, named.size() - 1) + R"(, "metadata": {"x": Inf}})";
  // Which name results is left open; the two only have to agree. Read adds a failure if either
  // document is refused.
  EXPECT_EQ(Read(named).name, Read(marked).name);
}

// The clip's name holds the same words inside a string, where they must stay as they are. In the
// metadata they stand as bare values, beside a number too large for a double, and neither refuses
// the file nor warns.
TEST(ReadOtio, NumberWordsAreAcceptedWhereNoTimeIsNeeded) {
  Warnings warnings;
  EditorialTimeline timeline = Read(
      Timeline(Clip("NaN Inf", R"(, "metadata": {"x": [NaN, Inf, -Inf, Infinity, -Infinity, 1e999999]})")),
      &warnings);
  ASSERT_EQ(timeline.videoTracks.size(), 1u);
  EXPECT_EQ(timeline.videoTracks[0].items[0].clip.name, "NaN Inf");
  EXPECT_TRUE(warnings.empty());
}

TEST(ReadOtio, ClipMediaAndReels) {
  // The active key picks the proxy over DEFAULT_MEDIA, so identity, name and time code origin must
  // all come from the proxy. The name drops only the last extension: B007.proxy.mov gives
  // B007.proxy.
  std::string references = R"(, "active_media_reference_key": "proxy", "media_references": {
      "DEFAULT_MEDIA": {"OTIO_SCHEMA": "ExternalReference.1", "target_url": "file:///full/A.mov"},
      "proxy": {"OTIO_SCHEMA": "ExternalReference.1", "target_url": "file:///p/B007.proxy.mov",
                "available_range": )" +
                           Range("100", "900") + "}}";
  std::string cmx = R"(, "metadata": {"cmx_3600": {"reel": "TAPE9"}})";
  EditorialTimeline timeline = Read(Timeline(Clip("a", references) + "," + Clip("b", cmx)));
  const auto& items = timeline.videoTracks[0].items;
  EXPECT_EQ(items[0].clip.media.identity, "file:///p/B007.proxy.mov");
  EXPECT_EQ(items[0].clip.media.tape, "");  // no tape name: a reel is derived from the file's name
  EXPECT_EQ(items[0].clip.media.name, "B007.proxy");
  EXPECT_EQ(items[0].clip.media.timecodeOrigin.value, 100);
  EXPECT_EQ(items[1].clip.media.tape, "TAPE9");
  EXPECT_EQ(items[1].clip.media.identity, "b");  // no media: the clip's name
}

// Both items keep their place as gaps, so what follows them would not move. Only the unknown
// schema warns; the disabled clip becomes a gap silently. The 12 frames come from the unknown
// item's source_range, without which it would be refused.
TEST(ReadOtio, DisabledItemsAndUnknownSchemasWithADurationAreGaps) {
  Warnings warnings;
  std::string unknown = R"({"OTIO_SCHEMA": "Wobble.3", "source_range": )" + Range("0", "12") + "}";
  EditorialTimeline timeline =
      Read(Timeline(Clip("off", R"(, "enabled": false)") + "," + unknown), &warnings);
  const auto& items = timeline.videoTracks[0].items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, EditorialItemKind::kGap);
  EXPECT_EQ(items[1].kind, EditorialItemKind::kGap);
  EXPECT_EQ(items[1].duration.value, 12);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, "unknown-schema");
}

TEST(ReadOtio, TransitionKinds) {
  auto transition = [](const std::string& type, const std::string& extra = "") {
    return R"({"OTIO_SCHEMA": "Transition.1", "transition_type": ")" + type + R"(", "in_offset": )" +
           Time("5") + R"(, "out_offset": )" + Time("10") + extra + "}";
  };
  // Clips and transitions alternate, so the transitions are items 1, 3 and 5. The two custom ones
  // differ only in their cmx_3600 metadata: W012 makes the first a wipe with number 12, and the
  // second, having none, is of the other kind.
  EditorialTimeline timeline =
      Read(Timeline(Clip("a") + "," + transition("SMPTE_Dissolve") + "," + Clip("b") + "," +
                    transition("Custom_Transition", R"(, "metadata": {"cmx_3600": {"transition": "W012"}})") +
                    "," + Clip("c") + "," + transition("Custom_Transition") + "," + Clip("d")));
  const auto& items = timeline.videoTracks[0].items;
  EXPECT_EQ(items[1].Transition().kind, EditorialTransitionKind::kDissolve);
  EXPECT_EQ(items[1].Transition().inOffset.value, 5);
  EXPECT_EQ(items[1].Transition().outOffset.value, 10);
  EXPECT_EQ(items[3].Transition().kind, EditorialTransitionKind::kWipe);
  EXPECT_EQ(items[3].Transition().wipeNumber, 12);
  EXPECT_EQ(items[5].Transition().kind, EditorialTransitionKind::kOther);
}

TEST(ReadOtio, CollectionsGiveTheirFirstOrNamedTimeline) {
  // "First" lies in a collection inside the collection, ahead of "Second" in the outer one, so the
  // search must go down into nested collections in document order.
  std::string collection = R"({"OTIO_SCHEMA": "SerializableCollection.1", "children": [
      {"OTIO_SCHEMA": "SerializableCollection.1", "children": [)" +
                           Timeline(Clip("one"), "First") + "]}," + Timeline(Clip("two"), "Second") + "]}";
  EXPECT_EQ(Read(collection).name, "First");
  EXPECT_EQ(Read(collection, nullptr, {"Second", {}}).name, "Second");
  // A name that matches none is told the names there are.
  EXPECT_EQ(Refusal(collection, {"Third", {}}),
            "t.otio: the file: the file holds no timeline named \"Third\"; it holds \"First\", \"Second\"");
  // A name asked for is also checked against a file that is a single timeline and no collection.
  EXPECT_EQ(Refusal(Timeline(Clip("one"), "First"), {"Second", {}}),
            "t.otio: the file: the file holds no timeline named \"Second\"; it holds \"First\"");
}

TEST(ReadOtio, MarkersAreCountedInOneWarning) {
  std::string marker = R"({"OTIO_SCHEMA": "Marker.2", "marked_range": )" + Range("0", "0") + "}";
  Warnings warnings;
  // Two markers on one clip and one on the next must add up to a single warning for the whole
  // file, not one for each clip.
  Read(Timeline(Clip("a", R"(, "markers": [)" + marker + "," + marker + "]") + "," +
                Clip("b", R"(, "markers": [)" + marker + "]")),
       &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "3 markers are not carried into the EDL");
}

}  // namespace
