/*
 * Tests the command that shows and edits the wipe code table, from the parser of one assignment,
 * through the printed table, to whole runs on a settings folder. The fixture empties its output
 * streams before each run but keeps the folder, so a test can run the command several times and
 * see what earlier runs stored. Stored codes are read back through a new SettingsStore, apart from
 * what the command prints. The runs also fix the exit statuses: 0 for success, 2 for bad input or
 * a damaged table, 3 for a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/WipeCodesCommand.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/MessageText.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Codes are named as the form names them, or by the wipe's number: the
// table's own slot numbers (a wipe's number plus two) are no names.
TEST(WipeCodesCommand, ParseWipeCodeAssignment) {
  const struct {
    const char* text;
    int index;  // -1: refused
    // The code as parsed, not yet filled up with blanks: "D" here, while the stored table gives
    // back "D   ".
    const char* code;
  } kCases[] = {
      {"dissolve=D", 0, "D"},
      {"CUT=X", 1, "X"},
      {"wipe0=W000", 2, "W000"},
      {"wipe 3=W103", 5, "W103"},
      {"Wipe17=W017", 19, "W017"},
      {"5=W100", 7, "W100"},  // wipe 5, not the table's fifth slot
      {"05=WX", 7, "WX"},
      {"3=A=B", 5, "A=B"},
      {"3=w3", 5, "w3"},  // written in capitals, as the list writes every letter
      {"18=W", -1, ""},   // there are wipes 0 to 17: no slot numbers
      {"19=W", -1, ""},
      {"wipe18=W", -1, ""},
      {"-1=W", -1, ""},
      {"=W", -1, ""},
      {"x=W", -1, ""},
      {"1 =W", -1, ""},
      {"100=W", -1, ""},
      {"3", -1, ""},
      {"3=", -1, ""},
      {"3= ", -1, ""},  // a blank field holds no code: every transition would lose it
      {"3=    ", -1, ""},
      {"3= D", -1, ""},  // nor one that begins blank
      {"3=ABCDE", -1, ""},
      {"3=A\tB", -1, ""},
      {"3=\xC3\xA9t\xC3\xA9", -1, ""},  // été: not 7-bit, the list would write "*T*"
      {"3=\xE6\x97\xA5", -1, ""},
      {"3=\xC3", -1, ""},  // not UTF-8
  };
  for (const auto& c : kCases) {
    Result<WipeCodeAssignment> assignment = ParseWipeCodeAssignment(c.text);
    if (c.index < 0) {
      // Asserted, not just expected: the lines below ask for a failure that a successful result
      // would not hold.
      ASSERT_FALSE(Succeeded(assignment)) << c.text;
      const std::string& error = FailureOf(assignment).message;
      // Searching backwards from position 0 can match only at the start, so this tests a prefix;
      // the reason after it is left open. QuoteForMessage builds the prefix because some cases
      // hold tabs or broken UTF-8.
      EXPECT_EQ(error.rfind(QuoteForMessage(c.text) + ": ", 0), 0u) << c.text << " -> " << error;
    } else {
      ASSERT_TRUE(Succeeded(assignment)) << c.text << " -> " << FailureOf(assignment).message;
      EXPECT_EQ(std::get<WipeCodeAssignment>(assignment).index, c.index) << c.text;
      EXPECT_EQ(std::get<WipeCodeAssignment>(assignment).code, c.code) << c.text;
    }
  }
  EXPECT_EQ(FailureOf(ParseWipeCodeAssignment("19=W")).message,
            "\"19=W\": \"19\" names no code: dissolve, cut, wipe0 to wipe17, or a wipe's number 0 to 17");
}

TEST(WipeCodesCommand, FormatWipeCodes) {
  WipeCodeTable table;
  // Slot 7 is wipe 5 (7 - 2), so the new code must turn up on the line of wipe5, in capitals.
  table.SetCode(7, "x");
  std::istringstream lines(FormatWipeCodes(table));
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // Dissolve, cut and 18 wipes. Asserted, since all[19] is read below.
  ASSERT_EQ(all.size(), 20u);
  // Names are filled up to ten columns, "dissolve" with two blanks and "cut" with seven, and the
  // code's own closing blanks are not printed.
  EXPECT_EQ(all[0], "dissolve  D");
  EXPECT_EQ(all[1], "cut       C");
  EXPECT_EQ(all[2], "wipe0     W000");
  EXPECT_EQ(all[7], "wipe5     X");
  EXPECT_EQ(all[19], "wipe17    W017");
}

class RunWipeCodesTest : public testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestFolder("wipe-codes");
    // Only named here, not created, so that a test can tell whether the command made it.
    folder = (root / "settings").string();
  }
  void TearDown() override { fs::remove_all(root); }

  int Run(std::vector<std::string> assignments, bool reset = false) {
    out.str("");
    err.str("");
    return RunWipeCodes(WipeCodesOptions{folder, std::move(assignments), reset}, out, err);
  }
  std::string Code(int index) const { return SettingsStore(folder).WipeCodes().Code(index); }
  std::string Line(int index) const {
    std::istringstream lines(out.str());
    std::string line;
    for (int i = 0; i <= index; ++i) std::getline(lines, line);
    return line;
  }

  fs::path root;
  std::string folder;
  std::ostringstream out, err;
};

TEST_F(RunWipeCodesTest, ShowsTheTableWithoutWriting) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(out.str(), FormatWipeCodes(WipeCodeTable()));
  EXPECT_EQ(err.str(), "");
  // Showing the table must leave nothing behind, not even an empty folder.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(RunWipeCodesTest, SetsAndResets) {
  EXPECT_EQ(Run({"dissolve=DS", "3=W99"}), 0) << err.str();
  EXPECT_EQ(Line(5), "wipe3     W99");
  // Stored codes are four characters wide: "DS" gains two blanks.
  EXPECT_EQ(Code(0), "DS  ");
  EXPECT_EQ(Code(5), "W99 ");
  EXPECT_EQ(Code(6), "W004");

  EXPECT_EQ(Run({"wipe4=X"}, true), 0);  // the defaults first, then the codes given
  EXPECT_EQ(Code(0), "D   ");
  // Slot 5 held W99 from the run before; only the reset can have brought W003 back.
  EXPECT_EQ(Code(5), "W003");
  EXPECT_EQ(Code(6), "X   ");

  EXPECT_EQ(Run({}, true), 0);
  EXPECT_EQ(Code(6), "W004");
  EXPECT_EQ(out.str(), FormatWipeCodes(WipeCodeTable()));
}

TEST_F(RunWipeCodesTest, ABadAssignmentChangesNothing) {
  ASSERT_EQ(Run({"wipe0=A"}), 0);
  for (const char* bad : {"18=C", "wipe1= "}) {
    // The good assignment and the reset come with the bad one, so either would show if it were
    // applied before all the assignments had been parsed: slot 2 would lose its A, slot 3 would
    // become B.
    EXPECT_EQ(Run({"wipe1=B", bad}, true), 2) << bad;
    EXPECT_EQ(err.str().rfind(std::string("gvedl wipe-codes: \"") + bad + "\": ", 0), 0u) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Code(2), "A   ");
    EXPECT_EQ(Code(3), "W001");
  }
}

TEST_F(RunWipeCodesTest, ADamagedTableIsReported) {
  fs::create_directories(folder);
  std::string file = (fs::path(folder) / SettingsStore::kWipeCodesFile).string();
  // An array without its closing bracket. The unnamed stream is closed at the end of the
  // statement, so the text is in the file before the run reads it.
  std::ofstream(file) << "[\"D\"";
  EXPECT_EQ(Run({"wipe0=A"}), 2);
  std::string message = err.str();
  EXPECT_EQ(message.rfind("gvedl wipe-codes: " + file + " is damaged", 0), 0u) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(out.str(), "");
}

TEST_F(RunWipeCodesTest, AFailedWriteIsReported) {
  // The folder's place is taken by a link to nowhere: nothing to read, no
  // folder to create.
  fs::create_directories(root);
  fs::create_symlink(root / "nowhere" / "settings", folder);
  // A failed write has its own status, 3, apart from the 2 of bad input.
  EXPECT_EQ(Run({"wipe0=A"}), 3);
  EXPECT_EQ(err.str().rfind("gvedl wipe-codes: cannot create the settings folder " + folder, 0), 0u)
      << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
