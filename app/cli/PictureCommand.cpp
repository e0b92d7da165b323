#include "app/cli/PictureCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/cli/ListFile.h"
#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"

namespace {

constexpr int kDrawn = 0;
constexpr int kUnreadable = 2;
constexpr int kNotWritten = 3;

/// Writes all of `bytes` to `fd`; errno's value on a failure, else 0.
int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

/// The permissions a file created anew gets here.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("-o,--output", o.output, "the picture; - for standard output")
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
}

std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes,
                                          std::ostream& out) {
  if (path == "-") {
    out << bytes;
    out.flush();
    return out ? std::nullopt : std::optional<std::string>("standard output could not be written");
  }
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string(std::strerror(errno));
  int error = ::fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlink(name.data());
  return std::string(std::strerror(error));
}

namespace {

/// The list in `path` as read at `frameRate`; nothing after saying on `err`
/// why the file cannot be read.
std::optional<GvgList> ReadList(const std::string& path, int frameRate, std::ostream& err) {
  std::string why;
  std::optional<std::string> bytes = ReadListFile(path, why);
  if (!bytes) {
    err << "gvedl: cannot read " << path << ": " << why << "\n";
    return std::nullopt;
  }
  // The picture shows whatever of the list can be placed; `gvedl check`
  // names the rest.
  return ReadGvgList(*bytes, frameRate).list;
}

int WritePicture(const GvgList& list, const std::string& output, std::ostream& out, std::ostream& err) {
  if (std::optional<std::string> failed = WriteWholeFile(output, DrawListPicture(list), out)) {
    err << "gvedl: cannot write " << output << ": " << *failed << "\n";
    return kNotWritten;
  }
  return kDrawn;
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<GvgList> list = ReadList(options.list, options.frameRate, err);
  return list ? WritePicture(*list, options.output, out, err) : kUnreadable;
}

int DrawExportPicture(const std::vector<std::string>& written, int frameRate, const std::string& output,
                      std::ostream& out, std::ostream& err) {
  if (written.empty() || written.back() == "-") {
    err << "gvedl: --picture: the EDL went to standard output and cannot be read back\n";
    return kUnreadable;
  }
  std::optional<GvgList> edl = ReadList(written.back(), frameRate, err);
  if (!edl) return kUnreadable;
  if (written.size() > 1 && !edl->bReel) {
    if (std::optional<GvgList> bReel = ReadList(written.front(), frameRate, err)) edl->bReel = bReel->main;
  }
  return WritePicture(*edl, output, out, err);
}
