/*
 * Checks how reel names for an edit list are made: text is cut to what the reel field holds, a
 * file name is taken from a URL or path, each source is given a reel, and a user's map of reels is
 * read. Two helpers build sources and reduce the chosen reels to their texts; a test that also
 * looks at a reel's origin calls ChooseReels itself. Results stand in the order the sources are
 * listed, whatever their first use.
 */
#include <gtest/gtest.h>

#include "app/import/ReelMap.h"
#include "app/import/ReelNames.h"

namespace {

// The name is also the sole entry of the closing list, so the two agree in every source built
// here.
ReelSource Source(const std::string& identity, const std::string& tape, const std::string& name,
                  int64_t firstUse) {
  return {identity, tape, name, false, firstUse, {name}};
}

std::vector<std::string> Reels(const std::vector<ReelSource>& sources, ReelPolicy policy = ReelPolicy::kTape,
                               const ReelMap& map = {}, Warnings* warnings = nullptr,
                               std::vector<std::string>* notes = nullptr) {
  std::vector<std::string> reels;
  for (const ChosenReel& reel : ChooseReels(sources, policy, map, warnings, notes))
    reels.push_back(reel.reel);
  return reels;
}

TEST(ReelFieldText, BlanksAndCharactersTheListCannotHoldBecomeUnderscores) {
  // Letters are raised to capitals and the text ends after six characters, before the blank is
  // reached.
  EXPECT_EQ(ReelFieldText("Normal Clip 1"), "NORMAL");
  EXPECT_EQ(ReelFieldText("ab cd"), "AB_CD");
  EXPECT_EQ(ReelFieldText("Caf\xC3\xA9 \xE2\x98\x95"), "CAF___");  // é, a blank and a cup: one _ each
  EXPECT_EQ(ReelFieldText("a\tb"), "A_B");
  EXPECT_EQ(ReelFieldText(""), "");
}

TEST(FileStemOf, DecodesAUrlsFileNameAndKeepsAPathsAsItIs) {
  EXPECT_EQ(FileStemOf("file:///cards/DAY%202.mov"), "DAY 2");
  // Query and fragment go first, then just the last extension, so ".proxy" stays.
  EXPECT_EQ(FileStemOf("https://host/a/B007.proxy.mov?token=1#t=3"), "B007.proxy");
  EXPECT_EQ(FileStemOf("C:\\media\\50%20off#2.mov"), "50%20off#2");
  // A leading dot begins the name, not an extension; otherwise the stem would be empty.
  EXPECT_EQ(FileStemOf(".hidden"), ".hidden");
}

// Order of first use decides which of two alike keeps the text, not the
// order the sources are listed in; the EDL's own texts are never given.
TEST(ChooseReels, TheLaterOfTwoAlikeIsNumbered) {
  std::vector<ReelSource> sources = {Source("b", "", "Normal Clip 2", 30),
                                     Source("a", "", "Normal Clip 1", 0),
                                     Source("c", "", "Normal Clip 3", 60),
                                     Source("k", "BLK", "black tape", 90),
                                     Source("n", "", "", 120),
                                     Source("m", "", "", 150)};
  // The source used at 0 keeps NORMAL though listed second. A number takes the place of the last
  // character when all six are filled (NORMA2), but is appended when there is room (BLK2, REEL2).
  EXPECT_EQ(Reels(sources),
            std::vector<std::string>({"NORMA2", "NORMAL", "NORMA3", "BLK2", "REEL", "REEL2"}));
  // Numbers past 9 take a character more from the text.
  std::vector<ReelSource> many;
  // "Same" leaves two of the six places free, so the tenth and eleventh sources still show it
  // whole.
  for (int i = 0; i < 11; ++i) many.push_back(Source(std::to_string(i), "", "Same", i));
  EXPECT_EQ(Reels(many).back(), "SAME11");
  EXPECT_EQ(Reels(many)[9], "SAME10");
}

TEST(ChooseReels, TapeNamesWinAndOneTapeIsOneReel) {
  // A071C028 and A071C029 both shorten to A071C0. They are different tapes, so the later one is
  // numbered: A071C2.
  std::vector<ReelSource> sources = {Source("a.mov", "TAPE07", "A", 0), Source("b.mov", "tape07", "B", 10),
                                     Source("c.mov", "A071C028", "C", 20),
                                     Source("d.mov", "A071C029", "D", 30)};
  std::vector<ChosenReel> chosen = ChooseReels(sources, ReelPolicy::kTape, {}, nullptr, nullptr);
  EXPECT_EQ(chosen[0].reel, "TAPE07");
  EXPECT_EQ(chosen[0].origin, ReelOrigin::kTape);
  EXPECT_EQ(chosen[1].reel, "TAPE07");  // the same tape, told in other capitals
  EXPECT_EQ(chosen[2].reel, "A071C0");
  EXPECT_EQ(chosen[2].origin, ReelOrigin::kShortened);
  EXPECT_EQ(chosen[3].reel, "A071C2");
  EXPECT_EQ(chosen[3].origin, ReelOrigin::kNumbered);
  EXPECT_EQ(Reels(sources, ReelPolicy::kName), std::vector<std::string>({"A", "B", "C", "D"}));
  EXPECT_EQ(Reels(sources, ReelPolicy::kNumber), std::vector<std::string>({"R001", "R002", "R003", "R004"}));
}

TEST(ChooseReels, AMapGoesFirstAndSaysWhatItCouldNotUse) {
  std::vector<ReelSource> sources = {Source("a.mov", "", "Shot", 0), Source("b.mov", "", "Shot B", 10),
                                     Source("c.mov", "", "Other", 20)};
  // Each entry holds its line in the map file, quoted in warnings, then the source and its reel. A
  // source is found by its identity ("b.mov") or by its name ("Other").
  ReelMap map{"map.csv", {{2, "b.mov", "SHOT"}, {3, "Other", "SHOT"}, {4, "nowhere.mov", "X1"}}};
  Warnings warnings;
  std::vector<std::string> notes;
  // b.mov and Other take SHOT on purpose; a.mov, used first, steps aside.
  EXPECT_EQ(Reels(sources, ReelPolicy::kTape, map, &warnings, &notes),
            std::vector<std::string>({"SHOT2", "SHOT", "SHOT"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "map.csv:4: no source of the timeline is \"nowhere.mov\"; the line is not used");
  // Sharing a reel through the map is allowed, so it yields a note and not a warning.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "reel SHOT stands for \"b.mov\", \"Other\", as map.csv says");
}

TEST(ReadReelMap, ReadsCsvAndTabSeparatedLines) {
  Result<ReelMap> map =
      ReadReelMap("source,reel\r\n\"a, b.mov\",r1\r\n\n\"say \"\"hi\"\"\",R2\nClip 3\tr3\n", "map.csv");
  ASSERT_TRUE(Succeeded(map)) << FailureOf(map).message;
  const std::vector<ReelMapLine>& lines = std::get<ReelMap>(map).lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_EQ(lines[0].source, "a, b.mov");
  EXPECT_EQ(lines[0].reel, "R1");
  EXPECT_EQ(lines[1].source, "say \"hi\"");
  EXPECT_EQ(lines[2].line, 5);
  EXPECT_EQ(lines[2].source, "Clip 3");
  EXPECT_EQ(lines[2].reel, "R3");
}

}  // namespace
