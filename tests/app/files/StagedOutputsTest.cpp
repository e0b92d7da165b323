/*
 * Exercises staged outputs on a real folder: text written through a handle waits in a file beside
 * its target until Commit moves it into place. The tests compare the folder's names and contents
 * before and after Commit, so a leftover file fails a test just as wrong text does. System errors
 * are injected by call and occurrence through a FailingFileSystem, and a subclass of it swaps the
 * staged file in the middle of a commit. Tests that need such a file system, or a run that ends
 * early, build their own StagedOutputs in place of the fixture's. The last test covers
 * NameSameFile, which decides whether two names mean one file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/files/StagedOutputs.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so handles, recorded errors and created
// names don't carry over. TearDown runs before the members are destroyed: the folder is already
// gone when the destructor of files runs.
class StagedOutputsTest : public testing::Test {
 protected:
  void SetUp() override { folder = FreshTestFolder("staged-outputs"); }
  void TearDown() override { fs::remove_all(folder); }

  std::string Path(const char* name) const { return (folder / name).string(); }
  // Binary mode keeps "\r\n" as it was written. A file that can't be opened reads as "", so a
  // missing file and an empty one look alike here. On a FIFO this blocks until a writer has come
  // and gone.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Truncates a file that exists. The temporary stream closes at the end of the statement, so the
  // text is in the file before the next line runs.
  static void Touch(const std::string& path, const char* text) { std::ofstream(path) << text; }
  /// The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order. It also reports names that begin with a
    // dot, so hidden staged files count too.
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteText(FileRef file, const std::string& text) { WriteTo(files, file, text); }
  // Write takes the length through a pointer and sets it to 0 when it refuses the bytes. That
  // answer is dropped here, so a test using this helper sees a failed write only in Errors or in
  // Commit.
  static void WriteTo(StagedOutputs& outputs, FileRef file, const std::string& text) {
    auto count = static_cast<int32_t>(text.size());
    outputs.Write(file, &count, text.data());
  }

  fs::path folder;
  StagedOutputs files;
};

// The old file stays whole until Commit; the new one is beside it meanwhile.
TEST_F(StagedOutputsTest, AnOutputIsStagedUntilCommit) {
  std::string path = Path("OUT.EDL");
  Touch(path, "an older and longer file");
  // Delete answers 0 for success, yet the file must still be readable: the removal takes no effect
  // before Commit.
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
  // Two names: the untouched target and the closed staged file.
  EXPECT_EQ(Names().size(), 2u);
  files.HandOver(path);
  EXPECT_TRUE(Succeeded(files.Commit()));
  EXPECT_EQ(Contents(path), "TITLE A\r\nB");
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.EDL"});
  EXPECT_TRUE(files.Errors().empty());
  EXPECT_EQ(files.Created(), std::vector<std::string>{path});
}

TEST_F(StagedOutputsTest, WithoutCommitNothingChanges) {
  std::string old = Path("OLD.EDL");
  Touch(old, "last week's list");
  {
    StagedOutputs run;
    FileRef a = run.Create(old);
    // Left open on purpose, so that the end of the scope meets one closed output and one open one.
    FileRef b = run.Create(Path("NEW.EDL"));
    int32_t count = 4;
    run.Write(a, &count, "LOST");
    run.Close(a);
    EXPECT_TRUE(run.IsOpen(b));
    // OLD.EDL and two staged files make three; NEW.EDL doesn't exist under its own name yet.
    EXPECT_EQ(Names().size(), 3u);
  }  // the run ends without Commit: open or closed, its files go
  EXPECT_EQ(Contents(old), "last week's list");
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD.EDL"});
}

// A new file gets 0666 less the umask, whatever the target had.
// A replaced file keeps its permissions whatever the umask; a new one has
// those of any new file.
TEST_F(StagedOutputsTest, AReplacedFileKeepsItsPermissions) {
  auto modeOf = [](const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Drops the file type bits, leaving the permissions with setuid, setgid and sticky.
    return info.st_mode & 07777;
  };
  for (mode_t mask : {mode_t{022}, mode_t{027}}) {
    for (mode_t old : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
      std::string path = Path("OUT.EDL");
      Touch(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), old), 0);
      // The umask belongs to the whole process, so it is changed only around Create and Close and
      // put back before anything can end the test early.
      mode_t before = ::umask(mask);
      files.Close(files.Create(path));
      ::umask(before);
      ASSERT_TRUE(Succeeded(files.Commit()));
      // With umask 027 an ordinary create could give at most 0640, so finding 0664 shows that the
      // old mode was carried over and not masked again.
      EXPECT_EQ(modeOf(path), old) << std::oct << mask << " " << old;
    }
    std::string fresh = Path("NEW.EDL");
    // The pass with the first mask leaves NEW.EDL behind. Without this removal the second pass
    // would replace it and keep its 0644, where a new file under 027 must get 0640.
    fs::remove(fresh);
    mode_t before = ::umask(mask);
    files.Close(files.Create(fresh));
    ::umask(before);
    ASSERT_TRUE(Succeeded(files.Commit()));
    EXPECT_EQ(modeOf(fresh), 0666 & ~mask) << std::oct << mask;
  }
}

// Writes are kept and handed on in blocks; every byte arrives, in order.
TEST_F(StagedOutputsTest, ManySmallWritesArriveWhole) {
  std::string path = Path("OUT.EDL");
  FileRef file = files.Create(path);
  std::string expected;
  // Lines run from 3 bytes ("0\r\n") to 7 ("19999\r\n"), 128890 bytes in all, so the pieces don't
  // keep one length that could happen to line up with the block size.
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + "\r\n";
    WriteText(file, line);
    expected += line;
  }
  files.Close(file);
  ASSERT_TRUE(Succeeded(files.Commit()));
  EXPECT_EQ(Contents(path), expected);
}

TEST_F(StagedOutputsTest, ALinkKeepsItsPlaceAndItsTargetIsReplaced) {
  std::string target = Path("target.edl");
  Touch(target, "old");
  // This link holds a relative path, which counts from the link's own folder and not from the
  // working directory. The next one is absolute and points at a file that doesn't exist yet.
  fs::create_symlink("target.edl", Path("link.edl"));
  fs::create_symlink(Path("new.edl"), Path("dangling.edl"));
  for (const char* link : {"link.edl", "dangling.edl"}) {
    FileRef file = files.Create(Path(link));
    // The link's own name is the text, so the contents checked below tell which link led to which
    // target.
    WriteText(file, link);
    files.Close(file);
  }
  ASSERT_TRUE(Succeeded(files.Commit())) << files.Errors().front();
  EXPECT_TRUE(fs::is_symlink(Path("link.edl")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.edl")));
  EXPECT_EQ(Contents(target), "link.edl");
  EXPECT_EQ(Contents(Path("new.edl")), "dangling.edl");
}

// Devices and FIFOs are written where they are, never replaced.
TEST_F(StagedOutputsTest, DevicesAndFifosAreWrittenInPlace) {
  FileRef null = files.Create("/dev/null");
  ASSERT_GE(null, 0);
  WriteText(null, "GONE");
  files.Close(null);

  std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO blocks until the other end is opened too, so the reader needs its own thread,
  // started before Create, which gives up when nobody reads. Contents returns only at end of file,
  // which comes once Close lets go of the writing end.
  std::thread reader([&] { read = Contents(pipe); });
  FileRef fifo = files.Create(pipe);
  ASSERT_GE(fifo, 0) << files.Errors().front();
  WriteText(fifo, "THROUGH THE PIPE");
  files.Close(fifo);
  // The join must come before read is looked at, since the other thread writes it. The text has
  // arrived although Commit hasn't run yet.
  reader.join();
  EXPECT_EQ(read, "THROUGH THE PIPE");

  ASSERT_TRUE(Succeeded(files.Commit()));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(StagedOutputsTest, AFifoWithoutReaderFailsAfterAShortWait) {
  std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(files.Create(pipe), -1);
  auto waited = std::chrono::steady_clock::now() - started;
  // The 2000 ms on top leave room for a busy machine, and steady_clock is not moved by changes to
  // the system time.
  EXPECT_LT(waited, std::chrono::milliseconds(StagedOutputs::kFifoWaitMilliseconds + 2000));
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot create " + pipe + ": nobody is reading the FIFO (waited 3 seconds)");
}

// The first failure of a file is recorded, when the bytes reach the system.
TEST_F(StagedOutputsTest, WriteToFullDeviceIsRecorded) {
  // /dev/full opens like any file and answers writes with ENOSPC, so Create succeeds and the error
  // can only come from writing.
  FileRef file = files.Create("/dev/full");
  ASSERT_GE(file, 0);
  WriteText(file, "HELLO");
  files.Close(file);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot write /dev/full: No space left on device");
  // Commit fails too, so a caller that checks only its result still learns of the lost write.
  EXPECT_FALSE(Succeeded(files.Commit()));
}

TEST_F(StagedOutputsTest, AFailedWriteKeepsTheTargetAsItWas) {
  std::string path = Path("OUT.EDL");
  Touch(path, "old");
  FailingFileSystem system;
  StagedOutputs failing(system);
  FileRef file = failing.Create(path);
  system.Fail(FailingFileSystem::Call::kWrite, 1, EIO);
  // A full block goes to the system at once, and fails; the file takes nothing more.
  std::string block(StagedOutputs::kBlockBytes, 'A');
  auto first = static_cast<int32_t>(block.size());
  int32_t second = 3;
  failing.Write(file, &first, block.data());
  failing.Write(file, &second, "DEF");
  failing.Close(file);
  // The first count stays whole although its block never reached the file: the loss shows in
  // Errors and in the next write, which takes 0 bytes.
  EXPECT_EQ(first, static_cast<int32_t>(block.size()));
  EXPECT_EQ(second, 0);
  // Two writes were lost but one message stands, since only a file's first failure is recorded.
  ASSERT_EQ(failing.Errors().size(), 1u);
  EXPECT_EQ(failing.Errors()[0], "cannot write " + path + ": Input/output error");
  EXPECT_FALSE(Succeeded(failing.Commit()));
  failing.Discard();
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.EDL"});
}

// The outputs are replaced all or none: whichever step of the commit fails,
// for the first output or the second, both keep their old content and
// nothing is left beside them.
TEST_F(StagedOutputsTest, AFailedCommitPutsEveryTargetBack) {
  using Call = FailingFileSystem::Call;
  // The number picks which call of that kind fails. Outputs are committed in the order they were
  // created, so call 1 belongs to OUT.EDL and call 2 to OUT.BREEL. A failed sync counts as a write
  // error; a failed link or rename counts as a failure to replace.
  const struct {
    Call call;
    int64_t number;
    const char* verb;
    const char* name;  // the output the failure names
  } kCases[] = {
      {Call::kSync, 1, "cannot write", "OUT.EDL"},     {Call::kSync, 2, "cannot write", "OUT.BREEL"},
      {Call::kLink, 1, "cannot replace", "OUT.EDL"},   {Call::kLink, 2, "cannot replace", "OUT.BREEL"},
      {Call::kRename, 1, "cannot replace", "OUT.EDL"}, {Call::kRename, 2, "cannot replace", "OUT.BREEL"},
  };
  for (const auto& c : kCases) {
    Touch(Path("OUT.EDL"), "old list");
    Touch(Path("OUT.BREEL"), "old B-reel");
    FailingFileSystem system;
    StagedOutputs failing(system);
    for (const char* name : {"OUT.EDL", "OUT.BREEL"}) {
      FileRef file = failing.Create(Path(name));
      int32_t count = 3;
      failing.Write(file, &count, "NEW");
      failing.Close(file);
    }
    // Armed only after both outputs are written and closed, so the error falls within Commit.
    system.Fail(c.call, c.number, EIO);
    Result<size_t> committed = failing.Commit();
    std::string expected = std::string(c.verb) + " " + Path(c.name) + ": Input/output error";
    ASSERT_FALSE(Succeeded(committed)) << expected;
    EXPECT_EQ(FailureOf(committed).message, expected);
    EXPECT_EQ(FailureOf(committed).kind, Failure::Kind::kOutput);
    // In the case of the second rename, OUT.EDL already had its new content when OUT.BREEL failed,
    // so the old text here shows that a finished replacement was undone.
    EXPECT_EQ(Contents(Path("OUT.EDL")), "old list") << expected;
    EXPECT_EQ(Contents(Path("OUT.BREEL")), "old B-reel") << expected;
    EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.BREEL", "OUT.EDL"})) << expected;
  }
}

// A target that another run moves away between the check and the rename
// (the old file's link finds nothing) is a new output, not an error.
TEST_F(StagedOutputsTest, ATargetThatVanishesBeforeTheRenameIsNoError) {
  Touch(Path("OUT.EDL"), "old list");
  FailingFileSystem system;
  StagedOutputs racing(system);
  FileRef file = racing.Create(Path("OUT.EDL"));
  WriteTo(racing, file, "NEW");
  racing.Close(file);
  // Only the answer is faked: OUT.EDL is still on disk and the rename goes over it. The same call
  // failing with EIO makes the commit fail, so ENOENT alone is being excused here.
  system.Fail(FailingFileSystem::Call::kLink, 1, ENOENT);
  ASSERT_TRUE(Succeeded(racing.Commit())) << racing.Errors().front();
  EXPECT_EQ(Contents(Path("OUT.EDL")), "NEW");
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.EDL"});
}

/// Puts something else under a staged file's name during a commit, as
/// anyone who can write the folder could: once the file is synced, or (for
/// a target that exists) when the old file is kept.
class SwappingFileSystem : public FailingFileSystem {
 public:
  // atKeep chooses the moment: true swaps in Link, false in Sync. The swap function receives the
  // path of the staged file.
  SwappingFileSystem(bool atKeep, std::function<void(const fs::path&)> swap)
      : atKeep_(atKeep), swap_(std::move(swap)) {}
  int Sync(int descriptor) override {
    int result = FailingFileSystem::Sync(descriptor);
    // Sync is given only a descriptor, so the path is read back from Linux's /proc/self/fd link.
    // The real sync has run by then, so what was written is complete before it is swapped.
    if (!atKeep_) swap_(fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor)));
    return result;
  }
  int Link(const char* from, const char* to) override {
    std::string kept = to;  // the staged name, ".old"
    // Cuts the four characters of ".old", so a name ending in ".gvedl-tmp.old" becomes the staged
    // name ending in ".gvedl-tmp". The swap comes before the link is made, and so before the
    // rename.
    if (atKeep_) swap_(kept.substr(0, kept.size() - 4));
    return FailingFileSystem::Link(from, to);
  }

 private:
  bool atKeep_;
  std::function<void(const fs::path&)> swap_;
};

// Whatever takes the staged file's place before the rename, the commit
// fails naming the folder, and neither the target nor a file the swap
// points at changes.
TEST_F(StagedOutputsTest, AStagedFileSwappedBeforeTheRenameIsRefused) {
  std::string victim = Path("victim");
  const struct {
    const char* swap;
    std::function<void(const fs::path&)> put;
  } kSwaps[] = {
      {"a link",
       [&](const fs::path& staged) {
         // The name has to be free first, because create_symlink fails on one that exists.
         fs::remove(staged);
         fs::create_symlink(victim, staged);
       }},
      {"a hard link",
       [&](const fs::path& staged) { fs::remove(staged), fs::create_hard_link(victim, staged); }},
      {"another file", [&](const fs::path& staged) { fs::remove(staged), Touch(staged.string(), "FORGED"); }},
      {"nothing", [&](const fs::path& staged) { fs::remove(staged); }},
  };
  for (const auto& swap : kSwaps) {
    for (bool atKeep : {false, true}) {
      std::string what = std::string(swap.swap) + (atKeep ? " when the old file is kept" : " once synced");
      Touch(victim, "victim");
      // Set to 0600 in every round, so the check at the end would notice a permission change that
      // went through a link to the victim.
      fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
      fs::remove(Path("OUT.EDL"));
      // Link is called only for a target that exists, so the swap at that moment needs an old
      // file. The other rounds start without one.
      if (atKeep) Touch(Path("OUT.EDL"), "old list");
      SwappingFileSystem system(atKeep, swap.put);
      StagedOutputs outputs(system);
      FileRef file = outputs.Create(Path("OUT.EDL"));
      WriteTo(outputs, file, "NEW");
      outputs.Close(file);
      Result<size_t> committed = outputs.Commit();
      ASSERT_FALSE(Succeeded(committed)) << what;
      EXPECT_EQ(FailureOf(committed).message,
                "cannot replace " + Path("OUT.EDL") + ": its new file in the folder " + folder.string() +
                    " was replaced by another before it could take the target's place (someone else can "
                    "write that folder)")
          << what;
      EXPECT_EQ(FailureOf(committed).kind, Failure::Kind::kOutput) << what;
      // In the rounds without an old file the target must not appear at all. In the others it must
      // still be there, and the next check reads its text.
      EXPECT_EQ(fs::exists(Path("OUT.EDL")), atKeep) << what;
      EXPECT_EQ(atKeep ? Contents(Path("OUT.EDL")) : "old list", "old list") << what;
      EXPECT_EQ(Contents(victim), "victim") << what;
      EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write)
          << what;
    }
  }
}

TEST_F(StagedOutputsTest, WriteToAFileNotOpenIsRecorded) {
  FileRef file = files.Create(Path("OUT.EDL"));
  files.Close(file);
  int32_t count = 3;
  files.Write(file, &count, "ABC");
  EXPECT_EQ(count, 0);
  // The refused write set count to 0, so it needs its length again for the next one.
  count = 3;
  // -1 is what a failed Create returns, so writing on after one is recorded as an error of its
  // own.
  files.Write(-1, &count, "ABC");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(files.Errors().size(), 2u);
}

TEST_F(StagedOutputsTest, CreateFailuresAreRecorded) {
  fs::create_directory(Path("sub"));
  EXPECT_EQ(files.Create(Path("sub")), -1);
  // A missing parent folder is not made; the failure comes at Create and not later at Commit.
  EXPECT_EQ(files.Create(Path("missing/OUT.EDL")), -1);
  ASSERT_EQ(files.Errors().size(), 2u);
  EXPECT_EQ(files.Errors()[0], "cannot create " + Path("sub") + ": it is a folder");
  EXPECT_EQ(files.Errors()[1], "cannot create " + Path("missing/OUT.EDL") + ": No such file or directory");
  EXPECT_TRUE(files.Created().empty());
  EXPECT_TRUE(fs::is_directory(Path("sub")));
}

// Two open outputs are never one file; a second create of a closed one
// replaces its staged file, as a delete-then-create would.
TEST_F(StagedOutputsTest, OneTargetIsOneOutput) {
  std::string path = Path("OUT.EDL");
  FileRef first = files.Create(path);
  EXPECT_TRUE(files.IsOpenOutput(path));
  // Nothing named OUT.EDL is on disk yet, so the two spellings can only be matched by path, with
  // the "." step removed.
  EXPECT_TRUE(files.IsOpenOutput((folder / "." / "OUT.EDL").string()));
  EXPECT_EQ(files.Create((folder / "." / "OUT.EDL").string()), -1);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_NE(files.Errors()[0].find("it is the same file as the open output " + path), std::string::npos);
  files.Close(first);
  EXPECT_FALSE(files.IsOpenOutput(path));
  // A separate run, because files already holds the error of the refused create.
  StagedOutputs again;
  again.Close(again.Create(path));
  FileRef second = again.Create(path);
  int32_t count = 6;
  again.Write(second, &count, "SECOND");
  again.Close(second);
  // One staged file belongs to files, closed but never committed, and one to again. A third name
  // would mean that the second create had left the first one's staged file behind.
  EXPECT_EQ(Names().size(), 2u);
  ASSERT_TRUE(Succeeded(again.Commit()));
  EXPECT_EQ(Contents(path), "SECOND");
}

// Handles are 16-bit: once they are used up, a create fails and says so.
TEST_F(StagedOutputsTest, CreateBeyondTheLastHandleIsRecorded) {
  std::string path = Path("OUT.EDL");
  FileRef last = -1;
  // 0x7FFF rounds use handles 0 to 0x7FFE, that is 32767 of them. Closing a file doesn't free its
  // handle for reuse, or the last one would not be 0x7FFE.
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

TEST(NameSameFile, ByIdentityWhereTheFilesExistAndByPathWhereNot) {
  fs::path dir = FreshTestFolder("samefile");
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.edl") << "a";
  std::ofstream(dir / "b.edl") << "b";
  fs::create_hard_link(dir / "a.edl", dir / "hard.edl");
  fs::create_symlink(dir / "a.edl", dir / "soft.edl");
  // new.edl is never created, so this link dangles, and the cases with new.edl have to be settled
  // by path. The hard link above can only be matched by the file's identity, since its path
  // differs.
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
