// The XML readers' refusals: one message naming the file and the place, for
// a text that is no XML, declares a document type or entities, has another
// root, or a timeline without a rate; and the sequence or project --timeline
// chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/import/Fcp7XmlReader.h"
#include "app/import/FcpXmlReader.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using Reader = Result<EditorialTimeline> (*)(const std::string&, const std::string&, const XmlReadOptions&,
                                             Warnings*);

/// The message `read` refuses `text` with; "" when it reads it.
std::string Refusal(Reader read, const std::string& text, const XmlReadOptions& options = {}) {
  // What the reader warns of is collected and dropped, since this helper looks at refusals only. A
  // test that cares for warnings calls a reader with a list of its own.
  Warnings warnings;
  // The text is read under the name "cut", which is why the refusals expected below begin with
  // "cut: " and hold no file path.
  Result<EditorialTimeline> timeline = read(text, "cut", options, &warnings);
  // An empty string stands for success here, so a test can expect a refusal or a clean read with
  // one comparison, as the bare document type test does.
  return Succeeded(timeline) ? "" : FailureOf(timeline).message;
}

// The expected messages give a line and a column inside these files, so a fixture that gains a
// line or some indentation also needs its row in the table changed.
std::string Fixture(const char* name) {
  return ReadWholeFile(fs::path(GVEDL_TEST_DATA) / "xml-refused" / name);
}

// The smallest sequence the tests choose by name: 25 frames a second and one empty video track.
// The %s is only a mark that Sequence() replaces; no printf-style formatting takes place.
constexpr const char* kSequence =
    "<sequence><name>%s</name><rate><timebase>25</timebase></rate>"
    "<media><video><track/></video></media></sequence>";

// The name goes into the markup as it is, so it must hold no characters that XML would need
// escaped, such as < or &.
std::string Sequence(const std::string& name) {
  // The 2 below is the length of "%s". If the mark were missing from kSequence, find would give
  // npos and replace would throw out_of_range.
  std::string text = kSequence;
  return text.replace(text.find("%s"), 2, name);
}

/// Connected storylines inside storylines, far deeper than any cut: a
/// hostile document's way to run the reader's stack out.
std::string DeepStorylines() {
  // Each round opens a spine and a gap inside it, so 10000 rounds nest 20000 elements. The second
  // loop closes each gap before its spine, which keeps the text well formed; otherwise it would be
  // refused as bad XML and never reach the limit on storylines.
  std::string nested;
  for (int i = 0; i < 10000; ++i) nested += "<spine lane=\"1\"><gap duration=\"1s\">";
  for (int i = 0; i < 10000; ++i) nested += "</gap></spine>";
  // The outer spine and its gap "g" are complete in themselves, so the depth is the only thing to
  // refuse. The nested elements carry no name, which the expected path shows as "".
  return "<fcpxml><resources><format id=\"r1\" frameDuration=\"1/25s\"/></resources><project name=\"P\">"
         "<sequence format=\"r1\"><spine><gap name=\"g\" duration=\"1s\">" +
         nested + "</gap></spine></sequence></project></fcpxml>";
}

TEST(XmlReaders, RefuseWhatIsNoTimelineTheyRead) {
  const struct {
    // A plain function pointer lets one table serve both readers, as they take the same parameters
    // and return the same result.
    Reader read;
    std::string text;
    // The whole message is compared, not a part of it, so a change of wording in a reader shows up
    // here.
    const char* refusal;
  } kCases[] = {
      {ReadFcp7Xml, "<xmeml>\n  <sequence>\n  </sequenc>\n</xmeml>",
       "cut: line 3, column 5: not well-formed XML: Start-end tags mismatch"},
      {ReadFcpXml, "<fcpxml version=\"1.9\">",
       "cut: line 1, column 22: not well-formed XML: Start-end tags mismatch"},
      {ReadFcp7Xml, Fixture("billion_laughs.xml"),
       "cut: line 3, column 3: entity declarations are refused: no entity is expanded"},
      {ReadFcpXml, Fixture("xxe_passwd.fcpxml"),
       "cut: line 2, column 20: entity declarations are refused: no entity is expanded"},
      {ReadFcp7Xml, Fixture("external_dtd.xml"),
       "cut: line 2, column 1: a document type definition (DTD) is refused: no external file is read and no "
       "entity is expanded"},
      {ReadFcp7Xml, "<fcpxml/>", "cut: the root element is <fcpxml>, not <xmeml>"},
      {ReadFcpXml, "<xmeml/>", "cut: the root element is <xmeml>, not <fcpxml>"},
      {ReadFcp7Xml, "<xmeml><sequence><name>Reel 1</name><media/></sequence></xmeml>",
       "cut: sequence \"Reel 1\": the sequence has no <rate> with a <timebase>"},
      {ReadFcpXml,
       "<fcpxml><resources><format id=\"r1\"/></resources><project name=\"P\"><sequence format=\"r1\"/>"
       "</project></fcpxml>",
       "cut: project \"P\": the sequence's format has no frameDuration: it has no rate"},
      {ReadFcp7Xml, "<xmeml version=\"5\"/>", "cut: the file holds no sequence"},
      {ReadFcp7Xml, "<xmeml>\n<sequence><name>R\xff</name></sequence></xmeml>",
       "cut: line 2, column 18: the text is not UTF-8"},
      {ReadFcpXml, "<fcpxml><project name=\"&#xD800;\"/></fcpxml>",
       "cut: line 1, column 24: a character reference names no character"},
      {ReadFcpXml, "<fcpxml><project name=\"&#0;\"/></fcpxml>",
       "cut: line 1, column 24: a character reference names no character"},
      {ReadFcpXml,
       "<fcpxml><resources><format id=\"r1\" frameDuration=\"1/25s\"/></resources><project name=\"P\">"
       "<sequence format=\"r1\"><spine><gap name=\"g\" duration=\"1s\"><title name=\"t\" lane=\"100000000\"/>"
       "</gap></spine></sequence></project></fcpxml>",
       "cut: project \"P\" / spine / gap \"g\" / title \"t\": its lane is beyond the 64 a timeline may have"},
  };
  // EXPECT lets the remaining rows run after one fails, and the text is printed because the rows
  // have no names.
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.read, c.text), c.refusal) << c.text;
}

// The nesting must end in an ordinary refusal at a fixed depth, long before the 10000 levels of
// the text are walked.
TEST(XmlReaders, RefuseStorylinesNestedBeyondAnyCut) {
  std::string refusal = Refusal(ReadFcpXml, DeepStorylines());
  std::string place = "project \"P\" / spine / gap \"g\"";
  // Levels 0 to 15 add the 16 nested storylines that are allowed, each with its gap. Level 16 adds
  // a spine alone, because the 17th storyline is refused before its gap is entered. The project's
  // own spine does not count towards the 16.
  for (int level = 0; level < 17; ++level) place += level < 16 ? " / spine \"\" / gap \"\"" : " / spine \"\"";
  EXPECT_EQ(refusal, "cut: " + place + ": storylines nest more than 16 deep");
}

TEST(XmlReaders, TimelineChoosesASequenceAndNamesThemWhenNoneMatches) {
  // Both sequences lie inside a project's children and not directly under the root, so the search
  // for sequences has to go down into projects.
  std::string text = "<xmeml version=\"5\"><project><children>" + Sequence("Reel 1") + Sequence("Reel 2") +
                     "</children></project></xmeml>";
  // Reel 2 is the second sequence in the text, so a reader that ignored the option and took the
  // first one would fail here.
  Result<EditorialTimeline> second = ReadFcp7Xml(text, "cut", {"Reel 2"}, nullptr);
  ASSERT_TRUE(Succeeded(second)) << FailureOf(second).message;
  EXPECT_EQ(std::get<EditorialTimeline>(second).name, "Reel 2");
  // The 25 is the <timebase> that kSequence gives.
  EXPECT_EQ(*std::get<EditorialTimeline>(second).rate, 25);
  // The refusal lists the names the file does hold, in document order, so that the user can pick
  // one of them.
  EXPECT_EQ(Refusal(ReadFcp7Xml, text, {"Reel 3"}),
            "cut: the file holds no sequence named \"Reel 3\"; it holds \"Reel 1\", \"Reel 2\"");
}

// A bare document type, as editing applications write it, declares nothing.
TEST(XmlReaders, TakeABareDocumentType) {
  // This DOCTYPE has neither an external identifier nor declarations in brackets. That sets it
  // apart from the refused fixtures, so the reader cannot simply turn away each text that has a
  // DOCTYPE.
  EXPECT_EQ(
      Refusal(ReadFcp7Xml, "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml>" + Sequence("S") + "</xmeml>"),
      "");
}

/// The clips of track `track` of `timeline`'s video.
/// The timeline of a project "P" at 25 fps with `resources` (its format
/// "r1" is given) and `spine`, which must read; its warnings to `*warnings`.
EditorialTimeline ReadFcpXmlTimeline(const std::string& resources, const std::string& spine,
                                     Warnings* warnings) {
  // Both arguments are pasted in as raw markup. The format "r1" comes first and fixes a frame at
  // 1/25 s, so a caller that gave another format with that id would clash with it.
  std::string fcpxml = "<fcpxml><resources><format id=\"r1\" frameDuration=\"1/25s\"/>" + resources +
                       "</resources><project name=\"P\"><sequence format=\"r1\"><spine>" + spine +
                       "</spine></sequence></project></fcpxml>";
  Result<EditorialTimeline> read = ReadFcpXml(fcpxml, "cut", {}, warnings);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
  // returns a timeline cannot do.
  EXPECT_TRUE(Succeeded(read)) << (Succeeded(read) ? "" : FailureOf(read).message);
  // After a failed read the caller gets a default timeline, so the test goes on to its own checks
  // instead of ending in the exception std::get would throw.
  return Succeeded(read) ? std::get<EditorialTimeline>(read) : EditorialTimeline{};
}

// Gaps and transitions are skipped, so an index into the result counts clips only and may differ
// from the item's index on the track. The clips are copies and stay valid after the timeline is
// gone.
std::vector<EditorialClip> VideoClips(const EditorialTimeline& timeline, size_t track = 0) {
  std::vector<EditorialClip> clips;
  // at() throws when the track does not exist, so a missing track fails the test instead of
  // reading past the end of the vector.
  for (const EditorialItem& item : timeline.videoTracks.at(track).items)
    if (item.kind == EditorialItemKind::kClip) clips.push_back(item.clip);
  return clips;
}

// A speed the EDL cannot show in full is not refused: the clip is still read, and what is lost is
// noted in its notCarried list.
TEST(XmlReaders, ReverseAndRampedSpeedsAreSaid) {
  // The source and record lengths are both 30 frames and the speed value is 100, so only the
  // reverse parameter tells this clip from one at normal speed.
  std::string xmeml =
      "<xmeml><sequence><name>S</name><rate><timebase>30</timebase></rate><media><video><track>"
      "<clipitem><name>back</name><start>0</start><end>30</end><in>60</in><out>90</out><file id=\"f\"/>"
      "<filter><effect><effectid>timeremap</effectid>"
      "<parameter><parameterid>speed</parameterid><value>100</value></parameter>"
      "<parameter><parameterid>reverse</parameterid><value>TRUE</value></parameter>"
      "</effect></filter></clipitem></track></video></media></sequence></xmeml>";
  Result<EditorialTimeline> seven = ReadFcp7Xml(xmeml, "cut", {}, nullptr);
  ASSERT_TRUE(Succeeded(seven)) << FailureOf(seven).message;
  EditorialClip back = VideoClips(std::get<EditorialTimeline>(seven)).at(0);
  // The size comes from the value 100 and the sign from reverse: 100 % backwards is -1.
  EXPECT_EQ(back.speed, -1);
  ASSERT_EQ(back.Details().notCarried.size(), 1u);
  EXPECT_EQ(back.Details().notCarried[0].text, "it plays backwards");

  // The ramp is chosen so that its average is exactly normal speed. The time map's points have to
  // be looked at one by one, as the end points alone, 4 s to 4 s and 7 s to 7 s, would show no
  // change of speed.
  std::string fcpxml =
      "<fcpxml><resources><format id=\"r1\" frameDuration=\"1/25s\"/><asset id=\"a\" start=\"0s\"/>"
      "</resources><project name=\"P\"><sequence format=\"r1\"><spine>"
      "<asset-clip ref=\"a\" name=\"ramp\" offset=\"0s\" start=\"4s\" duration=\"3s\"><timeMap>"
      "<timept time=\"4s\" value=\"4s\"/><timept time=\"5s\" value=\"6s\"/><timept time=\"7s\" value=\"7s\"/>"
      "</timeMap></asset-clip>"
      "<title name=\"Lower third\" offset=\"3s\" duration=\"1s\"/>"
      "</spine></sequence></project></fcpxml>";
  Result<EditorialTimeline> x = ReadFcpXml(fcpxml, "cut", {}, nullptr);
  ASSERT_TRUE(Succeeded(x)) << FailureOf(x).message;
  std::vector<EditorialClip> clips = VideoClips(std::get<EditorialTimeline>(x));
  // The title counts as a clip too. It has no asset to play, so it is kept with the auxiliary
  // source in place of a tape.
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].speed, 1);                // 3 s of media, 4 s to 7 s, over 3 s: 200 % then 50 %
  EXPECT_EQ(clips[0].sourceStart.value, 100);  // 4 s at 25 fps
  ASSERT_EQ(clips[0].Details().notCarried.size(), 1u);
  EXPECT_EQ(
      clips[0].Details().notCarried[0].text,
      "its speed changes (a ramp); the EDL plays it at its average speed, from the frame it starts on to "
      "the one it ends on");
  EXPECT_EQ(clips[1].kind, EditorialClipKind::kAux);
  ASSERT_EQ(clips[1].Details().notCarried.size(), 1u);
  EXPECT_EQ(clips[1].Details().element, "title");  // warnings name it `... / title "Lower third"`
  EXPECT_EQ(clips[1].Details().notCarried[0].text, "it plays from the auxiliary source (AUX)");
}

// A clip element plays the asset of its video, from that video's start
// moved on by as much as the clip's own start lies past the video's offset.
TEST(XmlReaders, AClipElementPlaysItsVideosAsset) {
  std::string fcpxml =
      "<fcpxml><resources><format id=\"r1\" frameDuration=\"1/25s\"/>"
      "<asset id=\"a\" name=\"A\" start=\"10s\"><metadata>"
      "<md key=\"com.apple.proapps.studio.reel\" value=\"R7\"/></metadata></asset></resources>"
      "<project name=\"P\"><sequence format=\"r1\"><spine>"
      "<clip name=\"c\" offset=\"0s\" start=\"2s\" duration=\"1s\"><video ref=\"a\" offset=\"1s\" "
      "start=\"12s\"/></clip>"
      "</spine></sequence></project></fcpxml>";
  Result<EditorialTimeline> x = ReadFcpXml(fcpxml, "cut", {}, nullptr);
  ASSERT_TRUE(Succeeded(x)) << FailureOf(x).message;
  EditorialClip clip = VideoClips(std::get<EditorialTimeline>(x)).at(0);
  // The tape is the reel of the asset's metadata, which goes before the asset's name "A".
  EXPECT_EQ(clip.media.tape, "R7");
  // The asset starts at 10 s, 250 frames at 25 fps. The source start below is on the same scale,
  // so the clip begins 325 - 250 = 75 frames into the media.
  EXPECT_EQ(clip.media.timecodeOrigin.value, 250);
  EXPECT_EQ(clip.sourceStart.value, 325);  // 12 s + (2 s - 1 s) at 25 fps
}

// A connected storyline of video keeps its transition between its clips on
// its lane; a sync-clip shows its picture and plays its sound on the audio
// track of its role; an mc-clip with no active video angle is a gap.
TEST(XmlReaders, StorylinesSyncClipsAndMulticamClipsAreRead) {
  // Only asset "a" has sound. The multicam holds angle 1 alone, while the mc-clip in the spine
  // asks for angle 2, so no angle supplies its picture.
  std::string resources =
      "<asset id=\"a\" name=\"A\" start=\"0s\" hasAudio=\"1\"/><asset id=\"b\" name=\"B\" start=\"0s\"/>"
      "<media id=\"m\"><multicam format=\"r1\"><mc-angle name=\"One\" angleID=\"1\">"
      "<asset-clip ref=\"b\" offset=\"0s\" duration=\"9s\"/></mc-angle></multicam></media>";
  // The storyline's own offset of 1 s places it over the gap. The transition runs from 1.5 s to
  // 2.5 s and so lies evenly over the cut between k1 and k2 at 2 s.
  std::string spine =
      "<gap name=\"g\" offset=\"0s\" start=\"0s\" duration=\"4s\">"
      "<spine lane=\"1\" offset=\"1s\"><asset-clip ref=\"b\" name=\"k1\" offset=\"1s\" start=\"0s\" "
      "duration=\"1s\"/><transition name=\"Cross Dissolve\" offset=\"3/2s\" duration=\"1s\"/>"
      "<asset-clip ref=\"b\" name=\"k2\" offset=\"2s\" start=\"5s\" duration=\"1s\"/></spine></gap>"
      "<sync-clip name=\"s\" offset=\"4s\" start=\"1s\" duration=\"1s\">"
      "<asset-clip ref=\"a\" name=\"pic\" offset=\"0s\" start=\"3s\" duration=\"2s\"/></sync-clip>"
      "<mc-clip ref=\"m\" name=\"mc\" offset=\"5s\" duration=\"1s\"><mc-source angleID=\"2\"/></mc-clip>";
  Warnings warnings;
  EditorialTimeline timeline = ReadFcpXmlTimeline(resources, spine, &warnings);
  ASSERT_EQ(timeline.videoTracks.size(), 2u);
  EXPECT_EQ(timeline.videoTracks[1].name, "project \"P\" / lane 1");
  // The kinds are compared as one list, which also fixes their order: the gap is the second before
  // the storyline starts, and the transition sits between the two clips it joins.
  std::vector<EditorialItemKind> kinds;
  for (const EditorialItem& item : timeline.videoTracks[1].items) kinds.push_back(item.kind);
  EXPECT_EQ(kinds,
            (std::vector<EditorialItemKind>{EditorialItemKind::kGap, EditorialItemKind::kClip,
                                            EditorialItemKind::kTransition, EditorialItemKind::kClip}));
  // The half frame is kept: the reader does not round a transition's offset to whole frames.
  EXPECT_EQ(timeline.videoTracks[1].items[2].Transition().inOffset.value, 12.5);  // half a second at 25 fps
  const std::vector<EditorialItem>& shown = timeline.videoTracks[0].items;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].clip.name, "pic");
  EXPECT_EQ(shown[1].clip.sourceStart.value, 100);  // 3 s + 1 s into the sync-clip's time
  // The multicam clip still takes its place as a gap. If it were dropped, whatever followed it on
  // the track would move earlier.
  EXPECT_EQ(shown[2].kind, EditorialItemKind::kGap);
  // One track is enough, since "pic" is the only sound: asset "b" declares no audio.
  ASSERT_EQ(timeline.audioTracks.size(), 1u);
  const std::vector<EditorialItem>& sound = timeline.audioTracks[0].items;
  ASSERT_EQ(sound.size(), 2u);
  EXPECT_EQ(sound[0].duration.value, 100);  // a gap to the sync-clip's offset, 4 s
  EXPECT_EQ(sound[1].clip.name, "pic");
  EXPECT_EQ(sound[1].clip.sourceStart.value, 100);
  // One second, the length of the sync-clip, although "pic" itself is 2 s long.
  EXPECT_EQ(sound[1].duration.value, 25);
  // The full list of texts is compared, so a warning about the storyline or the sync-clip would
  // fail the test as well.
  std::vector<std::string> texts;
  for (const Warning& warning : warnings) texts.push_back(warning.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"project \"P\" / spine / mc-clip \"mc\": no angle of it is active "
                                      "for its video; it is left as a gap"}));
}

// A sync-clip's sound goes to the audio tracks of its roles, its own
// elements' as its connected clips', except the roles its sync-sources turn
// off (by main role); its own sounds of one role that overlap are said.
TEST(XmlReaders, SyncClipSoundPlaysByRoleUnlessItsSourcesTurnItOff) {
  std::string resources =
      "<asset id=\"cam\" name=\"Cam\" start=\"0s\" hasAudio=\"1\"/>"
      "<asset id=\"rec\" name=\"Rec\" start=\"0s\" hasVideo=\"0\" hasAudio=\"1\"/>";
  // Five sounds meet two sync-sources. The storyline source turns off "cam" (dialogue) and the
  // connected source turns off "boom" (music). "boom2" is dialogue too, but it is connected, and
  // its source names that role without active="0", so it plays. "lav" and "lav2" share the main
  // role effects and overlap from 2 s on.
  std::string spine =
      "<sync-clip name=\"s\" offset=\"0s\" start=\"0s\" duration=\"4s\">"
      "<asset-clip ref=\"cam\" name=\"cam\" offset=\"0s\" start=\"0s\" duration=\"4s\" "
      "audioRole=\"dialogue.dialogue-1\"/>"
      "<audio ref=\"rec\" name=\"lav\" offset=\"0s\" start=\"10s\" duration=\"4s\" role=\"effects\"/>"
      "<audio ref=\"rec\" name=\"lav2\" offset=\"2s\" start=\"50s\" duration=\"4s\" "
      "role=\"effects.effects-2\"/>"
      "<asset-clip ref=\"rec\" name=\"boom\" lane=\"-1\" offset=\"0s\" start=\"20s\" duration=\"4s\" "
      "audioRole=\"music\"/>"
      "<asset-clip ref=\"rec\" name=\"boom2\" lane=\"-2\" offset=\"0s\" start=\"30s\" duration=\"4s\" "
      "audioRole=\"dialogue\"/>"
      "<sync-source sourceID=\"storyline\"><audio-role-source role=\"dialogue.dialogue-1\" active=\"0\"/>"
      "</sync-source><sync-source sourceID=\"connected\"><audio-role-source role=\"music\" active=\"0\"/>"
      "<audio-role-source role=\"dialogue\"/></sync-source>"
      "</sync-clip>";
  Warnings warnings;
  EditorialTimeline timeline = ReadFcpXmlTimeline(resources, spine, &warnings);
  std::vector<std::pair<std::string, std::string>> heard;  // track, clip
  for (const EditorialTrack& track : timeline.audioTracks) {
    for (const EditorialItem& item : track.items) {
      if (item.kind == EditorialItemKind::kClip) heard.emplace_back(track.name, item.clip.name);
    }
  }
  // "lav2" is absent: "lav" starts first and lasts to 4 s, where the sync-clip ends, so nothing of
  // "lav2" is left. The order of the tracks is checked as well.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{
                       {"project \"P\" / audio role \"effects\"", "lav"},
                       {"project \"P\" / audio role \"dialogue\"", "boom2"}}));
  // Only the overlap is worth a warning; roles turned off in the document are silent by choice and
  // are not reported.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(
      warnings[0].text,
      "project \"P\" / spine / sync-clip \"s\": its sounds of audio role \"effects\" overlap; where they "
      "do, the EDL plays the one that starts first");
}

// A compound clip's sound plays on the audio tracks of its roles over the
// part of its sequence it shows; transitions inside it are said.
TEST(XmlReaders, CompoundClipSoundPlaysByRole) {
  // The compound's sequence is 8 s long: "a" with music from 0 s to 4 s, then "b" without sound.
  // Its transition runs from 3.5 s to 4.5 s.
  std::string resources =
      "<asset id=\"a\" name=\"A\" start=\"0s\" hasAudio=\"1\"/><asset id=\"b\" name=\"B\" start=\"0s\"/>"
      "<media id=\"m\"><sequence format=\"r1\"><spine>"
      "<asset-clip ref=\"a\" name=\"a\" offset=\"0s\" start=\"0s\" duration=\"4s\" audioRole=\"music\"/>"
      "<transition name=\"Cross Dissolve\" offset=\"7/2s\" duration=\"1s\"/>"
      "<asset-clip ref=\"b\" name=\"b\" offset=\"4s\" start=\"0s\" duration=\"4s\"/>"
      "</spine></sequence></media>";
  // The clip shows 1 s to 3 s of the compound, so it lies wholly within "a" and ends before the
  // transition begins.
  std::string spine = "<ref-clip ref=\"m\" name=\"c\" offset=\"0s\" start=\"1s\" duration=\"2s\"/>";
  Warnings warnings;
  EditorialTimeline timeline = ReadFcpXmlTimeline(resources, spine, &warnings);
  ASSERT_EQ(timeline.audioTracks.size(), 1u);
  EXPECT_EQ(timeline.audioTracks[0].name, "project \"P\" / audio role \"music\"");
  ASSERT_EQ(timeline.audioTracks[0].items.size(), 1u);
  const EditorialClip& clip = timeline.audioTracks[0].items[0].clip;
  EXPECT_EQ(clip.name, "a");
  EXPECT_EQ(clip.sourceStart.value, 25);  // 1 s into the compound's sequence
  // 2 s at 25 fps: the sound is trimmed to what the ref-clip shows, not to the 4 s of "a".
  EXPECT_EQ(timeline.audioTracks[0].items[0].duration.value, 50);
  // The warning comes even though the transition lies outside the part shown: it tells of the
  // compound's sequence as a whole.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "project \"P\" / spine / ref-clip \"c\": the transitions inside it are not carried");
}

}  // namespace
