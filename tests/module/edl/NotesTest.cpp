/*
 * Checks the comment lines written for effect names, key types, key levels and audio gain. The
 * fixture puts a chunk store behind the host so that an effect file can name a module; each test
 * writes notes to an output file and compares everything in it. An effect's name comes from the
 * module's own text when the host can open and use it, else from the path, and is written in
 * capitals.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/chunks/ChunkStore.h"
#include "module/edl/Notes.h"
#include "module/model/ChunkTags.h"
#include "tests/module/edl/EdlTestSupport.h"

namespace {

class NotesTest : public EdlTest {
 protected:
  void SetUp() override {
    // The base comes first: it makes the folder used in the project path.
    EdlTest::SetUp();
    root = store.Add(0, kTagBLOK, 0);
    store.SetRoot(root);
    host.SetProject(&store, 30, "proj", folder + "/proj.json");
  }
  /// A FILE chunk whose DOSF payload is `payload`.
  ChunkRef EffectFile(const std::string& payload) {
    ChunkRef file = store.Add(root, kTagFILE, ++files);
    // The payload is stored byte for byte, so each test decides whether the path has its NUL.
    store.Add(file, kTagDOSF, 0, std::vector<uint8_t>(payload.begin(), payload.end()));
    return file;
  }
  std::string EffectsNameNote(ChunkRef effectFile) {
    TransitionInfo transition{};
    transition.effectFile = effectFile;
    FileRef file = Create();
    WriteEffectsNameNote(&transition, file);
    return Contents(file);
  }

  ChunkStore store;
  ChunkRef root = 0;
  int32_t files = 0;
};

TEST_F(NotesTest, EffectsNameFromTheModule) {
  // The ampersand stays in the note; only the case changes.
  host.menuNames["C:\\FX\\Dissolve.dll"] = "Cross &Dissolve";
  EXPECT_EQ(EffectsNameNote(EffectFile(std::string("C:\\FX\\Dissolve.dll") + '\0')),
            Text("* EFFECTS NAME IS CROSS &DISSOLVE"));
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(host.closed, 1);
  EXPECT_EQ(host.released, host.handedOut);
  EXPECT_EQ(host.GetResourceModule(), module);  // the module's own strings are current again
}

TEST_F(NotesTest, EffectsNameFallsBackToThePath) {
  // This file opens but cannot be made current, while the missing one does not open at all.
  // Neither gets as far as a text resource.
  host.unusable.push_back("Broken.fx");
  EXPECT_EQ(EffectsNameNote(EffectFile(std::string("fx/Missing.fx") + '\0')),
            Text("* EFFECTS NAME IS FX/MISSING.FX"));
  EXPECT_EQ(EffectsNameNote(EffectFile(std::string("Broken.fx") + '\0')),
            Text("* EFFECTS NAME IS BROKEN.FX"));
  EXPECT_EQ(host.handedOut, 0);
  EXPECT_EQ(host.GetResourceModule(), module);
  // A payload without its NUL still ends within the name buffer.
  EXPECT_EQ(EffectsNameNote(EffectFile("Wipe.fx")), Text("* EFFECTS NAME IS WIPE.FX"));
}

TEST_F(NotesTest, EffectsNameOfAtMost256Bytes) {
  host.menuNames["Long.fx"] = std::string(300, 'n');
  // The cut name is still followed by the line end, without padding.
  EXPECT_EQ(EffectsNameNote(EffectFile(std::string("Long.fx") + '\0')),
            "* EFFECTS NAME IS " + std::string(256, 'N') + "\r\n");
}

// At and past each bound: the note's 256 bytes, and the 259 bytes and NUL of
// the name buffer (a name of 260 must be cut before it is copied; the
// sanitizers see a byte written past the buffer).
TEST_F(NotesTest, EffectsNameAtItsBounds) {
  const struct {
    size_t menuName;
    size_t shown;
  } kCases[] = {{255, 255}, {256, 256}, {257, 256}, {259, 256}, {260, 256}, {261, 256}};
  for (const auto& c : kCases) {
    host.menuNames["Long.fx"] = std::string(c.menuName, 'n');
    EXPECT_EQ(EffectsNameNote(EffectFile(std::string("Long.fx") + '\0')),
              "* EFFECTS NAME IS " + std::string(c.shown, 'N') + "\r\n")
        << c.menuName;
  }
}

TEST_F(NotesTest, NoEffectsNameWithoutAModule) {
  EXPECT_EQ(EffectsNameNote(0), "");
  // A file that names no module gets no note at all, not a line without its end.
  EXPECT_EQ(EffectsNameNote(store.Add(root, kTagFILE, 99)), "");
  // The host is not asked to open anything when there is no path.
  EXPECT_EQ(host.opened, 0);
}

TEST_F(NotesTest, KeyTypeNote) {
  const struct {
    int16_t keyType;
    const char* line;
  } kCases[] = {{0, "* KEY TYPE IS NONE"}, {3, "* KEY TYPE IS LUMINANCE"}, {14, "* KEY TYPE IS NON-RED"}};
  for (const auto& c : kCases) {
    EditEvent key{};
    key.keyType = c.keyType;
    FileRef file = Create();
    WriteKeyTypeNote(&key, file);
    EXPECT_EQ(Contents(file), Text(c.line));
  }
}

TEST_F(NotesTest, KeyLevelNotes) {
  settings.startTime = TimeRecord{kOneHourDropFrame, 1, 30};  // notes never take ";"
  EditEvent* key = Clip("TAPE04", Tc(0, 40, 0, 0), 388, 480);
  // A level of 10 reads 100% and 5 reads 50%. Band times count from the event's start: the second
  // point is at 388 + 15 = 403 counts, or 13 seconds and 13 frames.
  key->keyBand = Band({{0, 0}, {15, 10}});
  EditEvent* single = Clip("TAPE04", -1, 0, 30);
  single->keyBand = Band({{0, 5}});
  EditEvent* empty = Clip("TAPE04", -1, 0, 30);
  empty->keyBand = Band({});

  FileRef file = Create();
  WriteKeyLevelNotes(key, &settings.startTime, file);
  WriteKeyLevelNotes(single, &settings.startTime, file);
  // An empty band and a null event both write nothing.
  WriteKeyLevelNotes(empty, &settings.startTime, file);
  WriteKeyLevelNotes(nullptr, &settings.startTime, file);
  // 388 drop-frame counts after 01:00:00;00 are 01:00:12:28.
  EXPECT_EQ(Contents(file), Text("* KEY LEVEL IS   0% AT 01:00:12:28") +
                                Text("* KEY LEVEL IS 100% AT 01:00:13:13") +
                                Text("* KEY LEVEL IS  50% AT 01:00:00:00"));
}

TEST_F(NotesTest, AudioGainNotes) {
  EditEvent* audio = Clip("TAPE01", -1, Tc(0, 0, 5, 0), Tc(0, 0, 9, 0));
  audio->channels = 3;
  // Level 10 is unity: 15 gives 20 * log10(1.5) = +3.5 dB and 20 gives +6.0, while 0 has no
  // logarithm and reads -INF.
  audio->rubberBand = Band({{0, 15}, {30, 10}});
  EditEvent* videoOnly = Clip("TAPE01", -1, 0, 30);
  // A curve without an audio channel gets no note, nor does audio without a curve.
  videoOnly->rubberBand = Band({{0, 20}});
  EditEvent* withoutCurve = Clip("TAPE01", -1, 0, 30);
  withoutCurve->channels = 19;
  EditEvent* silent = Clip("TAPE01", -1, 30, 60);
  // 24 is video plus one audio channel above the first two, which is enough for notes.
  silent->channels = 24;
  silent->rubberBand = Band({{0, 0}, {10, 20}});

  FileRef file = Create();
  for (EditEvent* event : {audio, videoOnly, withoutCurve, silent}) {
    WriteAudioGainNotes(event, &settings.startTime, file);
  }
  EXPECT_EQ(Contents(file),
            Text("* AUDIO GAIN IS +3.5 DB AT 01:00:05:00") + Text("* AUDIO GAIN IS 0 DB AT 01:00:06:00") +
                Text("* AUDIO GAIN IS -INF AT 01:00:01:00") + Text("* AUDIO GAIN IS +6.0 DB AT 01:00:01:10"));
}

}  // namespace
