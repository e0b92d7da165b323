#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/HostFiles.h"

namespace fs = std::filesystem;

namespace {

class HostFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("gvedl-hostfiles-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Path(const char* name) const { return (folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Touch(const std::string& path, const char* text) { std::ofstream(path) << text; }

  fs::path folder;
  HostFiles files;
};

TEST_F(HostFilesTest, CreateWriteClose) {
  std::string path = Path("OUT.EDL");
  Touch(path, "an older and longer file");
  FileRef file = files.Create(path);
  ASSERT_GE(file, 0);
  EXPECT_TRUE(files.IsOpen(file));
  int32_t count = 6;
  files.Write(file, &count, "TITLE ");
  EXPECT_EQ(count, 6);
  count = 4;
  files.Write(file, &count, "A\r\nB");
  EXPECT_EQ(count, 4);
  files.Close(file);
  EXPECT_FALSE(files.IsOpen(file));
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_EQ(Contents(path), "TITLE A\r\nB");
  EXPECT_TRUE(files.Errors().empty());
  EXPECT_EQ(files.Created(), std::vector<std::string>{path});
}

TEST_F(HostFilesTest, WriteToFullDeviceIsRecorded) {
  FileRef file = files.Create("/dev/full");
  ASSERT_GE(file, 0);
  int32_t count = 5;
  files.Write(file, &count, "HELLO");
  EXPECT_EQ(count, 0);
  files.Close(file);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_EQ(files.Errors()[0], "cannot write /dev/full: No space left on device");
}

TEST_F(HostFilesTest, InjectedWriteFailureIsRecorded) {
  std::string path = Path("OUT.EDL");
  FileRef file = files.Create(path);
  files.FailWrite(2);
  int32_t first = 3, second = 3;
  files.Write(file, &first, "ABC");
  files.Write(file, &second, "DEF");
  files.Close(file);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
  ASSERT_EQ(files.Errors().size(), 1u);
  EXPECT_NE(files.Errors()[0].find(path), std::string::npos);
  EXPECT_EQ(Contents(path), "ABC");
}

TEST_F(HostFilesTest, WriteToAFileNotOpenIsRecorded) {
  FileRef file = files.Create(Path("OUT.EDL"));
  files.Close(file);
  int32_t count = 3;
  files.Write(file, &count, "ABC");
  EXPECT_EQ(count, 0);
  count = 3;
  files.Write(-1, &count, "ABC");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(files.Errors().size(), 2u);
}

TEST_F(HostFilesTest, CreateFailuresAreRecorded) {
  EXPECT_EQ(files.Create(folder.string()), -1);
  EXPECT_EQ(files.Create(Path("missing/OUT.EDL")), -1);
  ASSERT_EQ(files.Errors().size(), 2u);
  EXPECT_EQ(files.Errors()[1], "cannot create " + Path("missing/OUT.EDL") + ": No such file or directory");
  EXPECT_TRUE(files.Created().empty());
}

// Handles are 16-bit: once they are used up, a create fails and says so.
TEST_F(HostFilesTest, CreateBeyondTheLastHandleIsRecorded) {
  std::string path = Path("OUT.EDL");
  FileRef last = -1;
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

TEST_F(HostFilesTest, DeleteRemovesARegularFile) {
  std::string path = Path("OUT.EDL");
  Touch(path, "old");
  EXPECT_EQ(files.Delete(path), 0);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(files.Delete(path), 0);  // nothing there is no failure
}

TEST_F(HostFilesTest, DeleteRemovesALinkButNotItsTarget) {
  std::string target = Path("target.edl");
  Touch(target, "keep me");
  fs::create_symlink(target, Path("link.edl"));
  fs::create_directory(Path("sub"));
  fs::create_directory_symlink(Path("sub"), Path("sublink"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  for (const char* link : {"link.edl", "sublink", "dangling"}) {
    EXPECT_EQ(files.Delete(Path(link)), 0) << link;
    EXPECT_FALSE(fs::is_symlink(Path(link))) << link;
  }
  EXPECT_EQ(Contents(target), "keep me");
  EXPECT_TRUE(fs::is_directory(Path("sub")));
}

TEST_F(HostFilesTest, DeleteNeverRemovesAFolderOrASpecialFile) {
  fs::create_directory(Path("sub"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(files.Delete(Path("sub")), -1);
  EXPECT_EQ(files.Delete(Path("pipe")), -1);
  EXPECT_TRUE(fs::is_directory(Path("sub")));
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  // A device node of our own, where the system lets us make one (the same
  // device as /dev/full), so that the real one is never at stake.
  if (::mknod(Path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
    EXPECT_EQ(files.Delete(Path("full")), -1);
    EXPECT_TRUE(fs::is_character_file(Path("full")));
  }
}

}  // namespace
