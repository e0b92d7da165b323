/*
 * Checks how HostFiles stages, commits and discards output files, working on real files in a
 * folder of its own. A test creates an output, writes through the returned handle, closes it and
 * then calls Commit; until then the bytes for an ordinary file sit in a staged file beside the
 * target. Devices and FIFOs take their bytes directly. Failures collect in Errors, and the tests
 * compare them together with the names and contents left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/host/HostFiles.h"

namespace fs = std::filesystem;

namespace {

class HostFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Removing the folder
    // first clears what an aborted run with the same id may have left.
    folder = fs::temp_directory_path() / ("gvedl-hostfiles-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Path(const char* name) const { return (folder / name).string(); }
  // Gives an empty string for a file that cannot be opened. On a FIFO it blocks until a writer has
  // opened the other end, and reads until that end is closed.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Touch(const std::string& path, const char* text) { std::ofstream(path) << text; }
  /// The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Write takes the count by pointer and sets it to 0 when the write fails. This helper drops that
  // answer, so tests that need it call Write directly.
  void WriteText(FileRef file, const std::string& text) {
    auto count = static_cast<int32_t>(text.size());
    files.Write(file, &count, text.data());
  }

  fs::path folder;
  HostFiles files;
};

// The old file stays whole until Commit; the new one is beside it meanwhile.
TEST_F(HostFilesTest, AnOutputIsStagedUntilCommit) {
  std::string path = Path("OUT.EDL");
  Touch(path, "an older and longer file");
  // Delete reports success, yet the old contents must stay readable, because the run could still
  // end without a commit.
  EXPECT_EQ(files.Delete(path), 0);
  EXPECT_EQ(Contents(path), "an older and longer file");
  FileRef file = files.Create(path);
  ASSERT_GE(file, 0);
  EXPECT_TRUE(files.IsOpen(file));
  WriteText(file, "TITLE ");
  WriteText(file, "A\r\nB");
  files.Close(file);
  EXPECT_FALSE(files.IsOpen(file));
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_EQ(Contents(path), "an older and longer file");
  // The two names are the old target and the staged file beside it.
  EXPECT_EQ(Names().size(), 2u);
  files.HandOver(path);
  EXPECT_TRUE(files.Commit());
  EXPECT_EQ(Contents(path), "TITLE A\r\nB");
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.EDL"});
  EXPECT_TRUE(files.Errors().empty());
  EXPECT_EQ(files.Created(), std::vector<std::string>{path});
}

TEST_F(HostFilesTest, WithoutCommitNothingChanges) {
  std::string old = Path("OLD.EDL");
  Touch(old, "last week's list");
  {
    HostFiles run;
    FileRef a = run.Create(old);
    FileRef b = run.Create(Path("NEW.EDL"));
    int32_t count = 4;
    run.Write(a, &count, "LOST");
    run.Close(a);
    EXPECT_TRUE(run.IsOpen(b));
    // OLD.EDL and one staged file for each of the two outputs.
    EXPECT_EQ(Names().size(), 3u);
  }  // the run ends without Commit: open or closed, its files go
  EXPECT_EQ(Contents(old), "last week's list");
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD.EDL"});
}

// A new file gets 0666 less the umask, whatever the target had.
TEST_F(HostFilesTest, AReplacedFileHasTheModeOfANewFile) {
  std::string path = Path("OUT.EDL");
  Touch(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  for (mode_t mask : {mode_t{022}, mode_t{027}}) {
    // The umask belongs to the whole process, so it is put back straight after the create. The
    // commit runs under the earlier mask, yet the mode must follow the one in force at the create:
    // 0666 less 022 is 0644, less 027 is 0640.
    mode_t before = ::umask(mask);
    files.Close(files.Create(path));
    ::umask(before);
    ASSERT_TRUE(files.Commit());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

// Writes are kept and handed on in blocks; every byte arrives, in order.
TEST_F(HostFilesTest, ManySmallWritesArriveWhole) {
  std::string path = Path("OUT.EDL");
  FileRef file = files.Create(path);
  std::string expected;
  // Adds up to 128890 bytes: 88890 digits and 40000 line-end characters, each line passed in a
  // write of its own.
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + "\r\n";
    WriteText(file, line);
    expected += line;
  }
  files.Close(file);
  ASSERT_TRUE(files.Commit());
  EXPECT_EQ(Contents(path), expected);
}

TEST_F(HostFilesTest, ALinkKeepsItsPlaceAndItsTargetIsReplaced) {
  std::string target = Path("target.edl");
  Touch(target, "old");
  // One link is relative and leads to an existing file, the other is absolute and leads to a file
  // that does not exist yet. Each gets its own name as contents, so a mix-up would show.
  fs::create_symlink("target.edl", Path("link.edl"));
  fs::create_symlink(Path("new.edl"), Path("dangling.edl"));
  for (const char* link : {"link.edl", "dangling.edl"}) {
    FileRef file = files.Create(Path(link));
    WriteText(file, link);
    files.Close(file);
  }
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list after a good commit.
  ASSERT_TRUE(files.Commit()) << files.Errors().front();
  EXPECT_TRUE(fs::is_symlink(Path("link.edl")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.edl")));
  EXPECT_EQ(Contents(target), "link.edl");
  EXPECT_EQ(Contents(Path("new.edl")), "dangling.edl");
}

// Devices and FIFOs are written where they are, never replaced.
TEST_F(HostFilesTest, DevicesAndFifosAreWrittenInPlace) {
  FileRef null = files.Create("/dev/null");
  ASSERT_GE(null, 0);
  WriteText(null, "GONE");
  files.Close(null);

  std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO for reading blocks until a writer comes, so the reader needs its own thread. It
  // finishes when Close shuts the writing end, and the join must come before the string is
  // compared.
  std::thread reader([&] { read = Contents(pipe); });
  FileRef fifo = files.Create(pipe);
  ASSERT_GE(fifo, 0) << files.Errors().front();
  WriteText(fifo, "THROUGH THE PIPE");
  files.Close(fifo);
  reader.join();
  // The bytes have arrived before Commit is called, unlike those of a staged file.
  EXPECT_EQ(read, "THROUGH THE PIPE");

  ASSERT_TRUE(files.Commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(HostFilesTest, AFifoWithoutReaderFailsAfterAShortWait) {
  std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A steady clock is used because it does not jump when the system time is set.
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(files.Create(pipe), -1);
  auto waited = std::chrono::steady_clock::now() - started;
  // Only an upper bound is checked, with 2000 milliseconds to spare for a slow machine.
  EXPECT_LT(waited, std::chrono::milliseconds(HostFiles::kFifoWaitMilliseconds + 2000));
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot create " + pipe + ": nobody is reading the FIFO (waited 3 seconds)");
}

// The first failure of a file is recorded, when the bytes reach the system.
TEST_F(HostFilesTest, WriteToFullDeviceIsRecorded) {
  // On Linux this device opens normally and refuses every write for lack of space. The error is
  // looked for after Close, by when bytes still held back must have been written.
  FileRef file = files.Create("/dev/full");
  ASSERT_GE(file, 0);
  WriteText(file, "HELLO");
  files.Close(file);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot write /dev/full: No space left on device");
  EXPECT_FALSE(files.Commit());
}

TEST_F(HostFilesTest, AFailedWriteKeepsTheTargetAsItWas) {
  std::string path = Path("OUT.EDL");
  Touch(path, "old");
  FileRef file = files.Create(path);
  // Makes the second write fail. The third then fails too, so the counts come back as 3, 0 and 0,
  // but only one error is recorded for the file.
  files.FailWrite(2);
  int32_t first = 3, second = 3, third = 3;
  files.Write(file, &first, "ABC");
  files.Write(file, &second, "DEF");
  files.Write(file, &third, "GHI");
  files.Close(file);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot write " + path + ": Input/output error");
  EXPECT_FALSE(files.Commit());
  // The failed commit leaves the target alone; after the discard the staged file must be gone as
  // well.
  files.Discard();
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.EDL"});
}

TEST_F(HostFilesTest, WriteToAFileNotOpenIsRecorded) {
  FileRef file = files.Create(Path("OUT.EDL"));
  files.Close(file);
  int32_t count = 3;
  files.Write(file, &count, "ABC");
  EXPECT_EQ(count, 0);
  // The failed write above set the count to 0, so it needs its value again. A closed handle and -1
  // each add an error of their own.
  count = 3;
  files.Write(-1, &count, "ABC");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(files.Errors().size(), 2u);
}

TEST_F(HostFilesTest, CreateFailuresAreRecorded) {
  fs::create_directory(Path("sub"));
  EXPECT_EQ(files.Create(Path("sub")), -1);
  EXPECT_EQ(files.Create(Path("missing/OUT.EDL")), -1);
  ASSERT_EQ(files.Errors().size(), 2u);
  EXPECT_EQ(files.Errors()[0], "cannot create " + Path("sub") + ": it is a folder");
  EXPECT_EQ(files.Errors()[1], "cannot create " + Path("missing/OUT.EDL") + ": No such file or directory");
  // Created lists successful creates only, so neither failed path may appear.
  EXPECT_TRUE(files.Created().empty());
  EXPECT_TRUE(fs::is_directory(Path("sub")));
}

// Two open outputs are never one file; a second create of a closed one
// replaces its staged file, as a delete-then-create would.
TEST_F(HostFilesTest, OneTargetIsOneOutput) {
  std::string path = Path("OUT.EDL");
  FileRef first = files.Create(path);
  EXPECT_TRUE(files.IsOpenOutput(path));
  // The same file spelled with an extra "." must be recognised, which comparing the strings alone
  // would not do.
  EXPECT_TRUE(files.IsOpenOutput((folder / "." / "OUT.EDL").string()));
  EXPECT_EQ(files.Create((folder / "." / "OUT.EDL").string()), -1);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_NE(files.Errors()[0].find("it is the same file as the open output " + path), std::string::npos);
  files.Close(first);
  EXPECT_FALSE(files.IsOpenOutput(path));
  HostFiles again;
  again.Close(again.Create(path));
  FileRef second = again.Create(path);
  int32_t count = 6;
  again.Write(second, &count, "SECOND");
  again.Close(second);
  // Nothing has been committed, so OUT.EDL does not exist yet. The two names are one staged file
  // from each HostFiles object, which shows that the second create in "again" replaced its first.
  EXPECT_EQ(Names().size(), 2u);
  ASSERT_TRUE(again.Commit());
  EXPECT_EQ(Contents(path), "SECOND");
}

// Handles are 16-bit: once they are used up, a create fails and says so.
TEST_F(HostFilesTest, CreateBeyondTheLastHandleIsRecorded) {
  std::string path = Path("OUT.EDL");
  FileRef last = -1;
  // Handles start at 0 and closing one does not free its number, so 0x7FFF creates use 0 to 0x7FFE
  // and the next create fails.
  for (int i = 0; i < 0x7FFF; ++i) {
    last = files.Create(path);
    files.Close(last);
  }
  ASSERT_EQ(last, 0x7FFE);
  EXPECT_TRUE(files.Errors().empty());
  EXPECT_EQ(files.Create(path), -1);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_NE(files.Errors()[0].find(path), std::string::npos);
}

// Hard and symbolic links to a.edl count as the same file. For new.edl, which does not exist, the
// comparison must still see through "sub/.." and a dangling link. A lone "-" matches only itself.
TEST(NameSameFile, ByIdentityWhereTheFilesExistAndByPathWhereNot) {
  fs::path dir = fs::temp_directory_path() / ("gvedl-samefile-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The subfolder has to exist, because the system resolves "sub/../a.edl" step by step and would
  // fail on a missing folder.
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.edl") << "a";
  std::ofstream(dir / "b.edl") << "b";
  fs::create_hard_link(dir / "a.edl", dir / "hard.edl");
  fs::create_symlink(dir / "a.edl", dir / "soft.edl");
  fs::create_symlink(dir / "new.edl", dir / "toNew.edl");
  auto at = [&](const char* name) { return (dir / name).string(); };
  const struct {
    std::string a, b;
    bool same;
  } kCases[] = {
      {at("a.edl"), at("a.edl"), true},
      {at("a.edl"), at("hard.edl"), true},
      {at("a.edl"), at("soft.edl"), true},
      {at("a.edl"), at("sub/../a.edl"), true},
      {at("a.edl"), at("b.edl"), false},
      {at("new.edl"), at("sub/../new.edl"), true},
      {at("new.edl"), at("toNew.edl"), true},
      {at("new.edl"), at("other.edl"), false},
      {"-", "-", true},
      {"-", at("a.edl"), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(NameSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
  fs::remove_all(dir);
}

}  // namespace
