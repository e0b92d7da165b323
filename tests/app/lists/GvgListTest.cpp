/*
 * Checks the fixed-width text that list fields are held in, and the optional outgoing line of an
 * event. The text cases go from construction and comparison to refilling one object with shorter
 * fields. The line cases copy one event, change the copy and then look at both.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/lists/GvgList.h"

namespace {

TEST(GvgText, HoldsAtMostItsWidthAndReadsAsAString) {
  const struct {
    const char* given;
    // At a width of six, TAPE0123 is cut to TAPE01 without any error.
    const char* held;
  } kCases[] = {{"", ""}, {"BLK", "BLK"}, {"TAPE01", "TAPE01"}, {"TAPE0123", "TAPE01"}};
  for (const auto& c : kCases) {
    GvgText<6> text(c.given);
    EXPECT_EQ(text.View(), c.held) << c.given;
    EXPECT_EQ(std::string(text), c.held) << c.given;
  }
  GvgText<6> reel("AUX");
  EXPECT_TRUE(reel == std::string("AUX"));
  EXPECT_TRUE("AUX" == reel);
  EXPECT_FALSE(reel == GvgText<6>("AUX1"));
  EXPECT_EQ("reel " + reel + " at " + std::string("01:00:00:00"), "reel AUX at 01:00:00:00");
  EXPECT_EQ(reel + ", " + reel, "AUX, AUX");
}

TEST(GvgText, AFieldLosesItsTrailingBlanksAndNothingOfAnEarlierText) {
  GvgText<6> reel;
  reel.AssignWithoutTrailingBlanks("TAPE01");
  EXPECT_EQ(reel.View(), "TAPE01");
  reel.AssignWithoutTrailingBlanks("AB    ");
  EXPECT_EQ(reel.View(), "AB");
  EXPECT_TRUE(reel == GvgText<6>("AB"));
  // The object still held AB, so a field of blanks has to empty it.
  reel.AssignWithoutTrailingBlanks("      ");
  EXPECT_TRUE(reel.empty());
  reel.AssignWithoutTrailingBlanks("V");  // a field cut short at the line's end
  EXPECT_EQ(reel.View(), "V");
}

TEST(GvgOptionalLine, ACopyHasALineOfItsOwn) {
  GvgEvent event;
  EXPECT_FALSE(event.outgoing);
  event.outgoing = GvgEventLine{};
  event.outgoing->reel = "TAPE01";

  GvgEvent copy = event;
  copy.outgoing->reel = "TAPE02";
  EXPECT_EQ(event.outgoing->reel.View(), "TAPE01");
  EXPECT_EQ(copy.outgoing->reel.View(), "TAPE02");

  copy = event;
  EXPECT_EQ(copy.outgoing->reel.View(), "TAPE01");
  const GvgEvent& same = copy;
  // Assigning an event to itself, through a reference, must not lose the line it is copying from.
  copy = same;
  ASSERT_TRUE(copy.outgoing.has_value());
  EXPECT_EQ(copy.outgoing->reel.View(), "TAPE01");

  copy.outgoing = GvgEvent{}.outgoing;
  EXPECT_FALSE(copy.outgoing);
  EXPECT_TRUE(event.outgoing);
}

}  // namespace
