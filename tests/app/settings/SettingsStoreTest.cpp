/*
 * Checks that settings pass from one store to the next through a folder on disk, and that a failed
 * load or save spoils nothing already there. Records and wipe codes change in memory first and
 * reach the disk through KeepRecords() and SaveWipeCodes(); a second store on the same folder then
 * shows what was really written. The store tests share a fixture with a fresh root folder, below
 * which the settings folder does not exist until a test or the store creates it. A second fixture
 * guards the environment variables from which the settings folder is chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/AppHost.h"
#include "app/settings/SettingsStore.h"
#include "module/host/HostConstants.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Five 16-bit values, low byte first: 2, 3, 1, 0, 1. In the records file they read audio
// "separately", level-notes "keys", drop-frame true, b-roll false and b-roll-file true.
constexpr uint8_t kChoices[10] = {2, 0, 3, 0, 1, 0, 0, 0, 1, 0};

// SetUp() only names the settings folder, two levels below root, so that tests can check what a
// store does before the folder exists.
class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestFolder("settings");
    folder = (root / "config" / "gvedl").string();
  }
  // Runs after a failed ASSERT too. Everything the tests write lies below root; a symbolic link
  // there is removed itself, not what it points to.
  void TearDown() override { fs::remove_all(root); }

  std::string File(const char* name) const { return (fs::path(folder) / name).string(); }
  void Put(const char* name, const std::string& text) const {
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before a store reads it. Text from an earlier call is replaced.
    std::ofstream(File(name)) << text;
  }
  // A file that cannot be opened gives an empty string, just as an empty file does.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root;
  std::string folder;
};

TEST_F(SettingsStoreTest, RecordsPersistInTheFolder) {
  SettingsStore first(folder);
  EXPECT_EQ(first.Folder(), folder);  // a store that could not read its folder keeps none
  ASSERT_TRUE(first.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
  // Written records stay in memory until the run keeps them.
  EXPECT_FALSE(fs::exists(File(SettingsStore::kRecordsFile)));
  ASSERT_TRUE(Succeeded(first.KeepRecords()));

  // Shares no memory with the first store, so what it finds can only come from the file.
  SettingsStore second(folder);
  uint8_t read[10] = {};
  ASSERT_TRUE(second.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10));
  EXPECT_EQ(std::memcmp(read, kChoices, 10), 0);
  // A record is found by code, type and number together, and only at its full size: asking for 8
  // bytes of the 10 fails rather than giving a part.
  uint8_t other[10];
  EXPECT_FALSE(second.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, other, 8));  // another size
  EXPECT_FALSE(second.ReadRecord(kCodeHIDE, kCodeEDLG, 1001, other, 10));
  EXPECT_FALSE(second.ReadRecord(kCodeHIDE, kCodeWIPS, 1000, other, 10));
}

// The file is meant to be read, and mended, by people: the choices by the
// words of the command line's options, other records as bytes.
TEST_F(SettingsStoreTest, RecordsFileNamesTheChoices) {
  SettingsStore store(folder);
  ASSERT_TRUE(store.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
  // In the file this becomes code 16909060, which is 0x01020304 in decimal, and bytes 97 and 98
  // for "ab". The number -3 checks that the sign is kept.
  ASSERT_TRUE(store.WriteRecord(0x01020304, 7, -3, "ab", 2));
  ASSERT_TRUE(Succeeded(store.KeepRecords()));
  auto written = nlohmann::json::parse(Contents(File(SettingsStore::kRecordsFile)));
  // Both sides are parsed JSON, so neither the layout of the file nor the order of its keys
  // matters here.
  EXPECT_EQ(written, nlohmann::json::parse(R"({
      "edl-output": {"audio": "separately", "level-notes": "keys", "drop-frame": true, "b-roll": false,
                     "b-roll-file": true},
      "other-records": [{"code": 16909060, "type": 7, "number": -3, "bytes": [97, 98]}]})"));
  SettingsStore again(folder);
  char bytes[10];
  ASSERT_TRUE(again.ReadRecord(0x01020304, 7, -3, bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "ab");
  ASSERT_TRUE(again.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, bytes, 10));
  EXPECT_EQ(std::memcmp(bytes, kChoices, 10), 0);
}

// Folders written before the choices had names still load.
TEST_F(SettingsStoreTest, RecordsFileOfTheFirstFormStillLoads) {
  // This form is a list at the top instead of an object, and the choices are a plain record with
  // the same ten bytes as kChoices. A code may be given as four letters or as a number.
  Put(SettingsStore::kRecordsFile,
      R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [2, 0, 3, 0, 1, 0, 0, 0, 1, 0]},
          {"code": 16909060, "type": 7, "number": -3, "bytes": [97, 98]}])");
  SettingsStore store(folder);
  ASSERT_EQ(store.Folder(), folder);
  EXPECT_TRUE(store.Warning().empty());
  // Loading the file does not count as reading the choices; ChoicesRead() has a value only after
  // the ReadRecord() below.
  EXPECT_FALSE(store.ChoicesRead());
  uint8_t read[10];
  ASSERT_TRUE(store.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10));
  EXPECT_EQ(std::memcmp(read, kChoices, 10), 0);
  ASSERT_TRUE(store.ChoicesRead());
  // The second 16-bit value of the record: bytes 3, 0.
  EXPECT_EQ(store.ChoicesRead()->levelNotes, 3);
  char other[2];
  EXPECT_TRUE(store.ReadRecord(0x01020304, 7, -3, other, 2));
}

// Choices the module never wrote are set aside with a warning; the dialog
// then starts from its defaults, and the next export writes good ones.
TEST_F(SettingsStoreTest, ChoicesOutOfTheirValuesAreIgnoredWithAWarning) {
  // Each record case spoils one thing: bytes 4, 0 at the start make audio 4, and 2, 0 in the third
  // place make drop-frame 2. In the object form a missing choice is reported like one with a wrong
  // word, as the last case shows.
  const struct {
    const char* text;
    const char* why;
  } kCases[] = {
      {R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [4, 0, 1, 0, 0, 0, 1, 0, 1, 0]}])",
       "audio choice 4 is not 1 to 3"},
      {R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [1, 0, 0, 0, 0, 0, 1, 0, 1, 0]}])",
       "level-notes choice 0 is not 1 to 4"},
      {R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [1, 0, 1, 0, 2, 0, 1, 0, 1, 0]}])",
       "drop-frame choice 2 is not 0 or 1"},
      {R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [1, 0, 1, 0]}])",
       "the record has 4 bytes instead of 10"},
      {R"({"edl-output": {"audio": "loud", "level-notes": "none", "drop-frame": false, "b-roll": true,
           "b-roll-file": true}})",
       "\"audio\" must be one of follows, separately, at-end"},
      {R"({"edl-output": {"audio": "follows", "level-notes": "none", "drop-frame": 0, "b-roll": true,
           "b-roll-file": true}})",
       "\"drop-frame\" must be true or false"},
      {R"({"edl-output": {"audio": "follows"}})", "\"level-notes\" must be one of none, audio, keys, all"},
  };
  for (const auto& c : kCases) {
    Put(SettingsStore::kRecordsFile, c.text);
    SettingsStore store;
    // Loading succeeds because the file is well-formed and only its values are off. A file that is
    // damaged makes SetFolder() fail instead.
    ASSERT_TRUE(Succeeded(store.SetFolder(folder)));
    EXPECT_EQ(store.Warning(), File(SettingsStore::kRecordsFile) + ": the remembered choices are ignored (" +
                                   c.why + "); the defaults apply");
    uint8_t read[10];
    EXPECT_FALSE(store.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10)) << c.text;
    EXPECT_FALSE(store.RememberedChoices());
  }
}

TEST_F(SettingsStoreTest, ForgettingTheChoicesRemovesEvenADamagedFile) {
  // This text does not even parse, so forgetting the choices must not depend on loading them. The
  // wipe-code file is malformed too, with one code instead of 20, and must be left alone.
  Put(SettingsStore::kRecordsFile, "[{");
  Put(SettingsStore::kWipeCodesFile, R"(["X"])");
  // The result is the error text, empty when all went well.
  EXPECT_EQ(ForgetRememberedChoices(folder), "");
  EXPECT_FALSE(fs::exists(File(SettingsStore::kRecordsFile)));
  EXPECT_TRUE(fs::exists(File(SettingsStore::kWipeCodesFile)));
  EXPECT_EQ(ForgetRememberedChoices(folder), "");  // nothing there is no failure
}

TEST_F(SettingsStoreTest, WipeCodesPersistInTheFolder) {
  SettingsStore first(folder);
  // The default codes are D, C and then W with a number two less than the index: 5 gives W003 and
  // 19 gives W017.
  EXPECT_EQ(first.WipeCodes().Code(5), "W003");
  ASSERT_TRUE(first.WipeCodes().SetCode(5, "W9"));
  ASSERT_TRUE(first.WipeCodes().SetCode(0, "dx"));  // in capitals, as the list writes it
  ASSERT_TRUE(Succeeded(first.SaveWipeCodes()));
  EXPECT_NE(Contents(File(SettingsStore::kWipeCodesFile)).find("\"DX  \""), std::string::npos);

  SettingsStore second(folder);
  // Codes are filled up with blanks to four characters, so W9 comes back with two blanks behind
  // it.
  EXPECT_EQ(second.WipeCodes().Code(5), "W9  ");
  EXPECT_EQ(second.WipeCodes().Code(0), "DX  ");
  EXPECT_EQ(second.WipeCodes().Code(1), "C   ");
  EXPECT_EQ(second.WipeCodes().Code(19), "W017");
}

TEST_F(SettingsStoreTest, NothingKeptYetMeansDefaultsAndNoFiles) {
  SettingsStore store;
  ASSERT_TRUE(Succeeded(store.SetFolder(folder)));
  EXPECT_EQ(store.Folder(), folder);
  // Bytes() holds the codes one after another, four bytes each, so the first eight are codes 0 and
  // 1.
  EXPECT_EQ(std::string(store.WipeCodes().Bytes(), 8), "D   C   ");
  uint8_t read[10];
  EXPECT_FALSE(store.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10));
  EXPECT_FALSE(fs::exists(folder));  // reading never creates anything
}

TEST_F(SettingsStoreTest, AnEmptyFolderKeepsEverythingInMemory) {
  // Without a folder there is nowhere to save to, yet saving counts as a success and the record
  // can be read back from the same store.
  SettingsStore store;
  EXPECT_TRUE(store.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
  EXPECT_TRUE(Succeeded(store.SaveWipeCodes()));
  uint8_t read[10];
  EXPECT_TRUE(store.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10));
}

TEST_F(SettingsStoreTest, DamagedFilesAreReportedAndChangeNothing) {
  // Each problem is the beginning of the message after the file's path, with list places counted
  // from 0. Several values lie just past a limit: 2147483648 is one more than a signed 32-bit
  // number holds, 256 one more than a byte, and W0001 has five characters where a code has four.
  // An empty file counts as damaged, unlike a missing one.
  const struct {
    const char* file;
    const char* text;
    const char* problem;
  } kCases[] = {
      {SettingsStore::kRecordsFile, "[{\"code\": \"HIDE\",", "is damaged: parse error at line 1"},
      {SettingsStore::kRecordsFile, "", "is damaged: parse error"},
      {SettingsStore::kRecordsFile, "3", "is damaged: expected the remembered choices"},
      {SettingsStore::kRecordsFile, "{\"other-records\": {}}",
       "is damaged at other-records: expected a list"},
      {SettingsStore::kRecordsFile, "[{\"code\": \"HIDE\", \"number\": 1000, \"bytes\": []}]",
       "is damaged at [0]: \"type\" is missing"},
      {SettingsStore::kRecordsFile, "[{\"code\": \"HID\", \"type\": \"EDLG\", \"number\": 1, \"bytes\": []}]",
       "is damaged at [0].code: "},
      {SettingsStore::kRecordsFile, "[{\"code\": 1, \"type\": 2, \"number\": 2147483648, \"bytes\": []}]",
       "is damaged at [0].number: "},
      {SettingsStore::kRecordsFile, "[{\"code\": 1, \"type\": 2, \"number\": 1, \"bytes\": [0, 1, 256]}]",
       "is damaged at [0].bytes[2]: expected a byte, 0 to 255"},
      {SettingsStore::kWipeCodesFile, "[\"D\", \"C\"]", "is damaged: expected a list of 20 codes"},
      {SettingsStore::kWipeCodesFile,
       "[\"D\",\"C\",\"W000\",\"W0001\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
       "\"\",\"\",\"\"]",
       "is damaged at [3]: "},
      {SettingsStore::kWipeCodesFile,
       "[\"D\",\"C\",\"\\u65e5\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
       "\"\",\"\"]",
       "is damaged at [2]: "},
      {SettingsStore::kWipeCodesFile,
       "[\"D\",1,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]",
       "is damaged at [1]: "},
  };
  std::string earlier = (root / "earlier").string();
  for (const auto& c : kCases) {
    // Clears away the file of the case before. Otherwise a damaged records file would still be
    // there when the wipe-code cases run, and could be the one reported.
    fs::remove_all(folder);
    SettingsStore store(earlier);
    // These changes exist only in this store's memory, so finding them after the failed
    // SetFolder() shows that it replaced nothing.
    ASSERT_TRUE(store.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
    ASSERT_TRUE(store.WipeCodes().SetCode(2, "XX"));
    Put(c.file, c.text);

    Result<Done> set = store.SetFolder(folder);
    ASSERT_FALSE(Succeeded(set)) << c.text;
    const std::string& error = FailureOf(set).message;
    // rfind with position 0 matches only at the very start, so this checks how the message begins.
    EXPECT_EQ(error.rfind(File(c.file) + " " + c.problem, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The error says how to start afresh.
    const char* recovery = c.file == SettingsStore::kRecordsFile
                               ? "(gvedl settings --reset starts it afresh)"
                               : "(gvedl wipe-codes --reset starts it afresh)";
    EXPECT_NE(error.find(recovery), std::string::npos) << error;
    // A failed change of folder leaves the store as it was: the earlier folder, the unsaved record
    // and the unsaved wipe code.
    EXPECT_EQ(store.Folder(), earlier);
    uint8_t read[10];
    EXPECT_TRUE(store.ReadRecord(kCodeHIDE, kCodeEDLG, 1000, read, 10));
    EXPECT_EQ(store.WipeCodes().Code(2), "XX  ");
    EXPECT_EQ(Contents(File(c.file)), c.text);  // and never written over
  }
}

TEST_F(SettingsStoreTest, UnreadableFilesAreReported) {
  // Puts a folder where the records file belongs; its parent, the settings folder, is created
  // along the way.
  fs::create_directories(File(SettingsStore::kRecordsFile));
  SettingsStore store;
  Result<Done> set = store.SetFolder(folder);
  ASSERT_FALSE(Succeeded(set));
  EXPECT_EQ(FailureOf(set).message,
            File(SettingsStore::kRecordsFile) +
                " is a folder, not a settings file (gvedl settings --reset starts it afresh)");
  // A file where the folder should be.
  std::string file = (root / "file").string();
  std::ofstream(file) << "x";
  // The same store can be tried again after a failure. This time the path leads through a plain
  // file, which the system reports as not a directory.
  set = store.SetFolder(file);
  ASSERT_FALSE(Succeeded(set));
  EXPECT_EQ(FailureOf(set).message,
            file + "/" + SettingsStore::kRecordsFile +
                " cannot be read (Not a directory) (gvedl settings --reset starts it afresh)");
}

TEST_F(SettingsStoreTest, WriteFailuresAreReported) {
  // The folder's place is taken by a link to nowhere: nothing to read, no
  // folder to create.
  std::string taken = (root / "taken").string();
  fs::create_symlink(root / "nowhere" / "gvedl", taken);
  SettingsStore blocked;
  // Setting the folder succeeds, since a link to nowhere reads like a folder not created yet. The
  // trouble shows only when KeepRecords() tries to create it and finds the name taken.
  ASSERT_TRUE(Succeeded(blocked.SetFolder(taken)));
  EXPECT_TRUE(blocked.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
  Result<Done> kept = blocked.KeepRecords();
  ASSERT_FALSE(Succeeded(kept));
  EXPECT_EQ(FailureOf(kept).message, "cannot create the settings folder " + taken + ": File exists");
  EXPECT_FALSE(Succeeded(blocked.SaveWipeCodes()));

  // A file's place is taken by a folder.
  SettingsStore store(folder);
  // Made only after the store has read its folder: a folder in a file's place at that time can
  // make the loading fail, as the test above shows for the records file. The folder inside it must
  // survive the failed save.
  fs::create_directories(File(SettingsStore::kWipeCodesFile) + "/inside");
  Result<Done> saved = store.SaveWipeCodes();
  ASSERT_FALSE(Succeeded(saved));
  EXPECT_EQ(FailureOf(saved).message,
            "cannot write " + File(SettingsStore::kWipeCodesFile) + ": Is a directory");
  EXPECT_TRUE(fs::exists(File(SettingsStore::kWipeCodesFile) + "/inside"));
  // A failed save must not leave a file with the ending .new behind.
  EXPECT_FALSE(fs::exists(File(SettingsStore::kWipeCodesFile) + ".new"));
  EXPECT_TRUE(store.WriteRecord(kCodeHIDE, kCodeEDLG, 1000, kChoices, 10));
  EXPECT_TRUE(Succeeded(store.KeepRecords()));  // the other file is fine
}

// The module's remembered choices go through the host's SavedRecordIO.
TEST_F(SettingsStoreTest, SavedRecordIOThroughTheHost) {
  uint8_t read[10] = {};
  {
    // The inner block ends this host before the next one is made, so the second can know the
    // choices only from the file.
    AppHost host;
    ASSERT_TRUE(Succeeded(host.Settings().SetFolder(folder)));
    // SavedRecordIO answers 1 when there is no such record and 0 when it succeeds, the reverse of
    // ReadRecord()'s true and false.
    EXPECT_EQ(host.SavedRecordIO(kCodeHIDE, kSavedRecordRead, kCodeEDLG, 1000, read, 10), 1);
    uint8_t choices[10];
    // The call takes one buffer for reading and writing alike, so the constant choices are copied
    // into one that may be changed.
    std::memcpy(choices, kChoices, 10);
    EXPECT_EQ(host.SavedRecordIO(kCodeHIDE, kSavedRecordWrite, kCodeEDLG, 1000, choices, 10), 0);
    // Writing through the host only changes memory; without this call the second host would find
    // nothing.
    ASSERT_TRUE(Succeeded(host.Settings().KeepRecords()));
  }
  AppHost host;
  ASSERT_TRUE(Succeeded(host.Settings().SetFolder(folder)));
  EXPECT_EQ(host.SavedRecordIO(kCodeHIDE, kSavedRecordRead, kCodeEDLG, 1000, read, 10), 0);
  EXPECT_EQ(std::memcmp(read, kChoices, 10), 0);
}

// The environment belongs to the whole process, so each test starts with the three variables unset
// and puts back what was there, or tests run later would see its values.
class ResolveSettingsFolderTest : public testing::Test {
 protected:
  // The order counts: saved and the arguments of Set() are matched to these names by index.
  static constexpr const char* kVariables[] = {"GVEDL_SETTINGS", "XDG_CONFIG_HOME", "HOME"};
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Copied before the variable is unset, as getenv's pointer need not stay valid after that. A
      // variable that was not set is kept as nullopt, apart from one set to an empty text, so that
      // TearDown() restores each as it was.
      saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i]) {
        ::setenv(kVariables[i], saved[i]->c_str(), 1);
      } else {
        ::unsetenv(kVariables[i]);
      }
    }
  }
  // Null unsets a variable, while "" sets it to an empty text; the cases below need both.
  static void Set(const char* settings, const char* config, const char* home) {
    const char* values[] = {settings, config, home};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr)
        ::setenv(kVariables[i], values[i], 1);
      else
        ::unsetenv(kVariables[i]);
    }
  }
  // One entry for each name in kVariables, in the same order.
  std::vector<std::optional<std::string>> saved;
};

// The option and GVEDL_SETTINGS are taken as they stand, even a relative option, while
// XDG_CONFIG_HOME gets gvedl added and HOME gets .config/gvedl. An empty variable counts as not
// set, and a relative XDG_CONFIG_HOME is passed over in favour of HOME. With nothing to go by, the
// result is empty.
TEST_F(ResolveSettingsFolderTest, TakesTheFirstThatIsSet) {
  const struct {
    const char* option;  // null: no --settings
    const char* settings;
    const char* config;
    const char* home;
    const char* folder;
  } kCases[] = {
      {"/opt/s", "/env/s", "/xdg", "/home/u", "/opt/s"},
      {"rel/s", nullptr, nullptr, "/home/u", "rel/s"},
      {nullptr, "/env/s", "/xdg", "/home/u", "/env/s"},
      {nullptr, "", "/xdg", "/home/u", "/xdg/gvedl"},
      {nullptr, nullptr, "/xdg/", "/home/u", "/xdg/gvedl"},
      {nullptr, nullptr, "", "/home/u", "/home/u/.config/gvedl"},
      {nullptr, nullptr, "relative", "/home/u", "/home/u/.config/gvedl"},
      {nullptr, nullptr, nullptr, "/home/u", "/home/u/.config/gvedl"},
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const auto& c : kCases) {
    Set(c.settings, c.config, c.home);
    auto option = c.option ? std::optional<std::string>(c.option) : std::nullopt;
    // In the failure message a dash stands for null, which keeps it apart from an empty value.
    EXPECT_EQ(ResolveSettingsFolder(option), c.folder)
        << (c.option ? c.option : "-") << " " << (c.settings ? c.settings : "-") << " "
        << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
  }
}

}  // namespace
