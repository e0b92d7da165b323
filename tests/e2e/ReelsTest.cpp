// The reels of imported timelines through the real gvedl: a reel map the
// list cannot follow is refused at its line, the reel options are refused
// where they cannot apply, and the reels stay what they are when a timeline
// is exported again or a clip is added at its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace {

const std::filesystem::path kNames = std::filesystem::path(GVEDL_TEST_DATA) / "otio" / "reels_names_collide";

class ReelsTest : public CommandFolder {
 protected:
  /// Exports `input` here with its reel table; the table.
  std::string TableOf(const std::string& input) {
    EXPECT_EQ(Run("export '" + input + "' -o OUT.EDL --settings s -q --reel-table reels.csv"), 0) << errors;
    return Read("reels.csv");
  }
};

TEST_F(ReelsTest, AReelTheListCannotShowIsRefusedAtItsLine) {
  const struct {
    const char* line;
    const char* problem;
  } kCases[] = {
      {"Normal Clip 1,NORMAL1",
       "map.csv:2: the reel \"NORMAL1\" is longer than the 6 characters of the reel field"},
      {"Normal Clip 1,N C", "map.csv:2: the reel \"N C\" holds a blank or a character the list cannot hold"},
      {"Normal Clip 1,N\xC3\x89",
       "map.csv:2: the reel \"N\xC3\x89\" holds a blank or a character the list cannot hold"},
      {"Normal Clip 1,blk", "map.csv:2: the reel BLK is the EDL's own (black, auxiliary source, B-reel)"},
      {"Normal Clip 1", "map.csv:2: a line of the reel map is two columns: a source and its reel"},
      {"\"Normal Clip 1,N1", "map.csv:2: a quoted field is not closed"},
  };
  Put("OLD.EDL", "kept");
  for (const auto& c : kCases) {
    Put("map.csv", std::string("AB CD,AB\n") + c.line + "\n");
    EXPECT_EQ(Run("export '" + (kNames / "timeline.otio").string() +
                  "' -o OLD.EDL --settings s --reel-map map.csv"),
              2);
    EXPECT_EQ(errors, std::string("gvedl: ") + c.problem + "\n");
    EXPECT_EQ(Read("OLD.EDL"), "kept");
  }
}

TEST_F(ReelsTest, ReelOptionsAreRefusedWhereTheyCannotApply) {
  std::string project = (std::filesystem::path(GVEDL_TEST_DATA) / "e2e" / "cuts" / "project.json").string();
  EXPECT_EQ(Run("export '" + project + "' -o OUT.EDL --settings s --reels name"), 2);
  EXPECT_EQ(
      errors,
      "gvedl: --reels chooses the reels of an imported timeline (.otio, .edl); a project names its own\n");
  EXPECT_EQ(Run("export '" + project + "' -o - --b-roll-inline --settings s --reel-table reels.csv"), 2);
  EXPECT_EQ(errors, "gvedl: --reel-table reads the EDL back from its file: give -o a file, not -\n");
  EXPECT_EQ(Run("export '" + project + "' -o OUT.EDL --settings s --reel-table OUT.EDL"), 2);
  EXPECT_NE(errors.find("name the same file"), std::string::npos) << errors;
}

TEST_F(ReelsTest, ReelsStayWhenExportedAgainAndWhenAClipIsAddedAtTheEnd) {
  std::string once = TableOf((kNames / "timeline.otio").string());
  EXPECT_EQ(TableOf((kNames / "timeline.otio").string()), once);
  EXPECT_EQ(once, ReadWholeFile(kNames / "expected.reels.csv"));
  // A clip named like the first, of another source, added at the end: it
  // takes the next numbered form, and no reel before it moves.
  nlohmann::json timeline = nlohmann::json::parse(ReadWholeFile(kNames / "timeline.otio"));
  nlohmann::json& clips = timeline["tracks"]["children"][0]["children"];
  nlohmann::json added = clips[0];
  added["media_references"] = {
      {"DEFAULT_MEDIA",
       {{"OTIO_SCHEMA", "ExternalReference.1"}, {"target_url", "file:///cards/Normal%20Clip%209.mov"}}}};
  added["active_media_reference_key"] = "DEFAULT_MEDIA";
  clips.push_back(added);
  Put("longer.otio", timeline.dump());
  EXPECT_EQ(TableOf("longer.otio"),
            once +
                "NORMA4,file:///cards/Normal%20Clip%209.mov (Normal Clip 1),01:00:07:00,01:00:08:00,"
                "00:00:00:00,00:00:01:00\n");
}

}  // namespace
