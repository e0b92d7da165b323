#include <gtest/gtest.h>

#include "app/cli/RememberedChoices.h"

namespace {

TEST(RememberedChoices, ChosenChoices) {
  const EdlOutputChoices kBefore{3, 4, 1, 1, 0};  // at end, all, drop frame, B-roll inline
  const EdlOutputChoices kStored{1, 1, 0, 0, 0};  // what the module stored after the run
  DialogAnswers none;
  DialogAnswers audio;
  audio.audioProcessing = 1;
  DialogAnswers all = audio;
  all.levelNotes = 1;
  all.dropFrame = false;
  all.bRoll = false;
  const struct {
    const char* what;
    std::optional<EdlOutputChoices> before;
    const DialogAnswers& given;
    bool confirmed;
    int frameRate;
    EdlOutputChoices kept;
  } kCases[] = {
      {"nothing given keeps all", kBefore, none, false, 30, kBefore},
      {"the one given", kBefore, audio, false, 30, {1, 4, 1, 1, 0}},
      {"nothing remembered: the defaults under it", std::nullopt, audio, false, 30, {1, 1, 0, 1, 1}},
      // B-roll off cleared the placement box; the placement chosen before stays.
      {"all given, B-roll off", kBefore, all, false, 30, {1, 1, 0, 0, 0}},
      {"confirmed in the dialog", kBefore, none, true, 30, {1, 1, 0, 0, 0}},
      // Away from 30 fps the drop-frame box shows the remembered choice; it was not chosen.
      {"24 fps, all given", kBefore, all, false, 24, {1, 1, 1, 0, 0}},
      {"25 fps, confirmed", kBefore, none, true, 25, {1, 1, 1, 0, 0}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ChosenChoices(c.before, kStored, c.given, c.confirmed, c.frameRate), c.kept) << c.what;
  }
}

TEST(RememberedChoices, PlacementStaysWhileBRollIsOff) {
  const EdlOutputChoices kBefore{1, 1, 0, 1, 1};
  EdlOutputChoices stored{1, 1, 0, 0, 0};
  DialogAnswers off;
  off.bRoll = false;
  off.bRollInSeparateFile = false;
  EXPECT_EQ(ChosenChoices(kBefore, stored, off, false, 30).bRollInSeparateFile, 1);
  stored.createBRoll = 1;
  EXPECT_EQ(ChosenChoices(kBefore, stored, off, false, 30).bRollInSeparateFile, 0);
}

TEST(RememberedChoices, ChosenBits) {
  const EdlOutputChoices kOn{1, 1, 0, 1, 1};
  const EdlOutputChoices kOff{1, 1, 0, 0, 0};
  DialogAnswers given;
  given.dropFrame = true;
  given.bRollInSeparateFile = false;
  EXPECT_EQ(ChosenBits(0, kOn, given, false, 30), kChosenDropFrame | kChosenBRollFile);
  // Away from 30 fps drop frame is not chosen; with B-roll off the placement is not.
  EXPECT_EQ(ChosenBits(0, kOn, given, false, 24), kChosenBRollFile);
  EXPECT_EQ(ChosenBits(kChosenAudio, kOff, given, false, 30), kChosenAudio | kChosenDropFrame);
  EXPECT_EQ(ChosenBits(0, kOff, DialogAnswers{}, true, 25), kChosenAudio | kChosenLevelNotes | kChosenBRoll);
}

}  // namespace
