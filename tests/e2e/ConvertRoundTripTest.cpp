// The round trip of every end-to-end case: its expected GVG list converted
// back into a project (`gvedl convert`), that project exported again with
// the case's options and the list's start, must give the same list byte for
// byte; so must the CMX 3600 list and the OTIO timeline convert writes of
// it, exported again. Where the list does not say everything the project
// held, or the other tool's format cannot, the case is named below with what
// is lost, and it must differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSubEvents =
    "SLV sources of picture, and PEG records of no speed of their own, are not read; an SLV source of sound "
    "comes back over its whole event";
// A list of sound alone records black on video: read back as a timeline,
// its export is asked to do the same.
constexpr const char* kRecordBlack = " --record-black";

constexpr const char* kOutgoing =
    "an outgoing line (K O too) is read only as the end of the clip before it: its own source time, and a "
    "clip "
    "it names that plays nowhere else, are lost";
constexpr const char* kRecordedBlack =
    "black the list records (a BLK event, on audio or under it) comes back as a gap, which the export "
    "records "
    "again as it chooses";
constexpr const char* kHiddenFades = "a key's fade the list hides comes back as the list shows the key";
constexpr const char* kDubSide = "the export chooses again which clip of a reel goes to the B-reel";
constexpr const char* kBlackOnly = "a list of black alone is an empty project";
constexpr const char* kEffectNames = "effect names are not read from their notes";
constexpr const char* kAuxSource = "the auxiliary source starts at 0 in the timeline";
constexpr const char* kRateUnknown =
    "the case's rate was found from its CMX list; the GVG list is read at 30";
constexpr const char* kSourceLabels = "the sources' time codes come back counted drop frame";

/// The cases whose list does not hold all their project had, and what.
const std::map<std::string, const char*>& Differences() {
  static const std::map<std::string, const char*> differences = {
      {"audio_cut_at_silence", kRecordedBlack},
      {"audio_fade_out_at_start", kOutgoing},
      {"audio_fade_out_at_start_sub", kSubEvents},
      {"audio_fade_out_no_timecode", kOutgoing},
      {"audio_no_curve", kRecordedBlack},
      {"audio_whole_255", kOutgoing},
      {"breel_clip7", kDubSide},
      {"breel_dissolve_one_reel", kDubSide},
      {"breel_hidden_key", kSubEvents},
      {"breel_key_rules", kDubSide},
      {"breel_long_title", kDubSide},
      {"breel_speed", kDubSide},
      {"breel_sub_pair", kSubEvents},
      {"breel_untitled", kDubSide},
      {"cmx_ax_sources", kAuxSource},
      {"cmx_rate_found", kRateUnknown},
      {"dropframe", kSourceLabels},
      {"effects_notes", kEffectNames},
      {"keys_curve_shapes", kHiddenFades},
      {"keys_dissolve_split", kDubSide},
      {"keys_fades", kHiddenFades},
      {"keys_hidden_level_notes", kSubEvents},
      {"keys_overlap_hidden", kSubEvents},
      {"keys_overlap_tracks", kSubEvents},
      {"keys_three_parts", kOutgoing},
      {"keys_three_tracks", kSubEvents},
      {"notes_dropframe", kSourceLabels},
      {"range_dissolve_key", kOutgoing},
      {"peg_dropframe_subs", kSubEvents},
      {"peg_reel_case", kSubEvents},
      {"peg_seven_reels", kSubEvents},
      {"peg_twelve_subs", kSubEvents},
      {"title_70", kBlackOnly},
      {"title_71", kBlackOnly},
      {"title_accent", kBlackOnly},
      {"transition_tie", kDubSide},
      {"untitled", kBlackOnly},
  };
  return differences;
}

constexpr const char* kReadersSplitChannels =
    "the CMX 3600 and OTIO readers lay each channel on a track of its own, so A12 comes back as A1 and A2";

constexpr const char* kSubEventTracks =
    "an SLV source lies on a second track of its event's channels, which the CMX 3600 and OTIO readers lay "
    "on channels of their own";
constexpr const char* kSplitAndLevels =
    "the CMX 3600 and OTIO readers lay each channel on a track of its own, and level curves are lost there";
constexpr const char* kLevelsInOtherTools =
    "key types and level curves have no place in a CMX 3600 list, and the OTIO reader does not read "
    "them from the clip's metadata";

/// The cases that come back the same as a project, but not through the
/// CMX 3600 list and the OTIO timeline, and why.
const std::map<std::string, const char*>& ThroughOtherTools() {
  static const std::map<std::string, const char*> differences = {
      {"audio_at_end", kReadersSplitChannels},
      {"audio_crossfade", kSplitAndLevels},
      {"audio_merge_cut", kSubEventTracks},
      {"audio_merge_inside", kSubEventTracks},
      {"audio_overlap_flat", kSubEventTracks},
      {"audio_pair_splits", kSubEventTracks},
      {"audio_three_tracks", kSubEventTracks},
      {"audio_whole_300", kSubEventTracks},
      {"peg_slv_example", kSubEventTracks},
      {"audio_follows_fold", kSplitAndLevels},
      {"keys_example", kLevelsInOtherTools},
      {"keys_level_notes_all", kLevelsInOtherTools},
      {"keys_level_notes_keys", kLevelsInOtherTools},
      {"keys_transition_and_key", kLevelsInOtherTools},
      {"keys_transition_cut", kLevelsInOtherTools},
      {"keys_two_in_one", kLevelsInOtherTools},
      {"audio_fade", kReadersSplitChannels},
      {"audio_masks_not_paired", kReadersSplitChannels},
      {"audio_separately_same_start", kReadersSplitChannels},
  };
  return differences;
}

/// The case's frame rate: its project's, else its --frame-rate, else 30.
std::string RateOf(const fs::path& dir, const std::vector<std::string>& words) {
  if (fs::exists(dir / "project.json")) {
    return std::to_string(nlohmann::json::parse(ReadWholeFile(dir / "project.json")).value("frameRate", 30));
  }
  auto rate = std::find(words.begin(), words.end(), "--frame-rate");
  return rate != words.end() && rate + 1 != words.end() ? *(rate + 1) : "30";
}

/// The case's options, quoted, without those only an imported timeline
/// takes, and without a range: the list is the range already.
std::string ProjectArgs(const std::vector<std::string>& words) {
  std::string args;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--frame-rate" || words[i] == "--reels" || words[i] == "--reel-map" ||
        words[i] == "--range") {
      ++i;
      continue;
    }
    args += " '" + words[i] + "'";
  }
  return args;
}

class ConvertRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ConvertRoundTrip, GivesTheSameList) {
  fs::path dir = fs::path(GVEDL_TEST_DATA) / "e2e" / GetParam();
  fs::path work = FreshTestFolder("round-trip-" + GetParam());
  std::vector<std::string> words = CaseArguments(dir);
  std::string expected = ReadWholeFile(dir / "expected.edl");
  std::string bReel =
      fs::exists(dir / "expected.breel") ? " --b-reel '" + (dir / "expected.breel").string() + "'" : "";
  GvedlRun convert = RunGvedl(GVEDL_BINARY, work,
                              "convert '" + (dir / "expected.edl").string() + "' -o back.json --frame-rate " +
                                  RateOf(dir, words) + bReel);
  ASSERT_EQ(convert.status, 0) << convert.err;
  // The list's first record in is its start; ";" there is drop frame.
  std::string start = expected.substr(expected.find("\r\n\r\n") + 4 + 53, 11);
  std::string dropFrame = start[8] == ';' ? " --drop-frame" : "";
  GvedlRun exported =
      RunGvedl(GVEDL_BINARY, work,
               "export back.json -o AGAIN.EDL --b-reel-output AGAIN.BREEL --settings settings --start '" +
                   start + "'" + dropFrame + ProjectArgs(words));
  ASSERT_EQ(exported.status, 0) << exported.err;
  auto difference = Differences().find(GetParam());
  if (difference == Differences().end()) {
    EXPECT_TRUE(ReadWholeFile(work / "AGAIN.EDL") == expected) << "the list came back changed";
    auto otherTools = ThroughOtherTools().find(GetParam());
    bool same = otherTools == ThroughOtherTools().end();
    // The same through a CMX 3600 list, read back by export at the case's rate.
    std::string rate = RateOf(dir, words);
    GvedlRun cmx =
        RunGvedl(GVEDL_BINARY, work,
                 "convert '" + (dir / "expected.edl").string() + "' -o back.edl --frame-rate " + rate);
    ASSERT_EQ(cmx.status, 0) << cmx.err;
    GvedlRun fromCmx = RunGvedl(GVEDL_BINARY, work,
                                "export back.edl --frame-rate " + rate + " -o CMX.EDL --settings settings" +
                                    kRecordBlack + ProjectArgs(words));
    ASSERT_EQ(fromCmx.status, 0) << fromCmx.err;
    EXPECT_EQ(ReadWholeFile(work / "CMX.EDL") == expected, same)
        << (same ? "the list came back changed through CMX 3600"
                 : "listed as changed through CMX 3600 but came back the same: take it off the list");
    // And through OTIO, whose global start is the list's start.
    GvedlRun otio =
        RunGvedl(GVEDL_BINARY, work,
                 "convert '" + (dir / "expected.edl").string() + "' -o back.otio --frame-rate " + rate);
    ASSERT_EQ(otio.status, 0) << otio.err;
    GvedlRun fromOtio = RunGvedl(GVEDL_BINARY, work,
                                 std::string("export back.otio -o OTIO.EDL --settings settings") +
                                     kRecordBlack + dropFrame + ProjectArgs(words));
    ASSERT_EQ(fromOtio.status, 0) << fromOtio.err;
    EXPECT_EQ(ReadWholeFile(work / "OTIO.EDL") == expected, same)
        << (same ? "the list came back changed through OTIO"
                 : "listed as changed through OTIO but came back the same: take it off the list");
  } else {
    EXPECT_FALSE(ReadWholeFile(work / "AGAIN.EDL") == expected)
        << "listed as changed (" << difference->second << ") but came back the same: take it off the list";
  }
  if (!HasFailure()) fs::remove_all(work);
}

std::vector<std::string> AllCases() {
  fs::path root = fs::path(GVEDL_TEST_DATA) / "e2e";
  std::vector<std::string> cases = EndToEndCases(root);
  for (const std::string& name : ImportCases(root)) cases.push_back(name);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertRoundTrip, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
