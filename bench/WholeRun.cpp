// The whole run on generated inputs: for cuts and full projects of 1,000,
// 10,000 and 100,000 clips (and the reference points, cuts 9,999 and full
// 20,000), and for an OTIO timeline, a CMX 3600 list, an FCP 7 XML and an
// FCPXML timeline of 10,000 clips, it writes the input file, then
//   - runs the real `gvedl export` as a child process, median of 5, with the
//     child's peak memory (ru_maxrss from wait4), as a user runs it (with
//     the summary of the list written) and with -q (without); a list past event 9999
//     makes the command end with status 4 after writing the first 9999,
//     which counts as a whole run here;
//   - times the floor of that input, median of 11 after one to warm up:
//     reading and parsing the file alone with simdjson (JSON) or pugixml
//     (XML), and says how many times the floor the whole run takes (a CMX
//     list has no such floor);
//   - for projects, in this process, times loading the file, the conversion
//     (the module's work, formatting the EDL included) and the host's file
//     writes.
//
//   gvedl_whole_run PATH-TO-GVEDL [WORK-FOLDER]
#include <fcntl.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/host/AppHost.h"
#include "app/project/ProjectLoader.h"
#include "bench/CmxListText.h"
#include "bench/OtioTimelineText.h"
#include "bench/ProjectGenerator.h"
#include "bench/XmlTimelineText.h"
#include "module/export/Conversion.h"
#include "module/settings/ExportSettings.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRepeats = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/// Our host, timing the module's file writes.
class TimedHost : public AppHost {
 public:
  Clock::duration writing{};
  void WriteFileBytes(FileRef file, int32_t* count, const void* bytes) override {
    Clock::time_point start = Clock::now();
    AppHost::WriteFileBytes(file, count, bytes);
    writing += Clock::now() - start;
  }
};

struct ChildRun {
  double seconds;
  long peakKiB;
  int status;  // the exit status, -1 if it did not exit
};

/// One run of `words` (the program first), its output dropped, timed and
/// measured by wait4.
ChildRun RunAndMeasure(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {Seconds(Clock::now() - start), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

/// Starts the children from a process forked at the start, before this one
/// grew: a child started from a large process would count that process's
/// pages in its peak until it runs its program.
class Launcher {
 public:
  Launcher() {
    int requests[2];
    int results[2];
    if (pipe(requests) != 0 || pipe(results) != 0) std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
      close(requests[1]);
      close(results[0]);
      Serve(fdopen(requests[0], "r"), fdopen(results[1], "w"));
      _exit(0);
    }
    close(requests[0]);
    close(results[1]);
    requests_ = fdopen(requests[1], "w");
    results_ = fdopen(results[0], "r");
  }
  ~Launcher() {
    std::fclose(requests_);
    std::fclose(results_);
    waitpid(pid_, nullptr, 0);
  }
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  ChildRun Run(const std::vector<std::string>& words) {
    for (const std::string& w : words) std::fprintf(requests_, "%s\n", w.c_str());
    std::fprintf(requests_, "\n");
    std::fflush(requests_);
    ChildRun run{};
    if (std::fscanf(results_, "%lf %ld %d", &run.seconds, &run.peakKiB, &run.status) != 3) std::exit(1);
    return run;
  }

 private:
  /// Runs each request (one word a line, an empty line after the last).
  static void Serve(FILE* requests, FILE* results) {
    std::vector<std::string> words;
    char line[4096];
    while (std::fgets(line, sizeof line, requests) != nullptr) {
      std::string word(line);
      if (!word.empty() && word.back() == '\n') word.pop_back();
      if (!word.empty()) {
        words.push_back(word);
        continue;
      }
      ChildRun run = RunAndMeasure(words);
      std::fprintf(results, "%.9f %ld %d\n", run.seconds, run.peakKiB, run.status);
      std::fflush(results);
      words.clear();
    }
  }

  pid_t pid_ = 0;
  FILE* requests_ = nullptr;
  FILE* results_ = nullptr;
};

/// One `gvedl export` of `project` into `out`, as a user runs it, or with -q.
ChildRun RunExport(Launcher& launcher, const std::string& gvedl, const fs::path& project, const fs::path& out,
                   const fs::path& settings, bool quiet) {
  std::vector<std::string> words = {gvedl,        "export",     project.string(), "-o",
                                    out.string(), "--settings", settings.string()};
  if (quiet) words.push_back("-q");
  ChildRun run = launcher.Run(words);
  // 4: the EDL stops at event 9999, as a list that long must; the run is still whole.
  if (run.status != 0 && run.status != 4) {
    std::fprintf(stderr, "gvedl export %s failed (status %d)\n", project.c_str(), run.status);
    std::exit(1);
  }
  return run;
}

struct InProcess {
  double load;
  double conversion;
  double writing;
};

/// Load, conversion and writing of one run in this process.
InProcess RunHere(const fs::path& project, const fs::path& out) {
  Clock::time_point start = Clock::now();
  Result<LoadedProject> load = LoadProjectFile(project.string());
  double loadSeconds = Seconds(Clock::now() - start);
  auto& loaded = std::get<LoadedProject>(load);
  TimedHost host;
  host.SetProject(loaded.store.get(), loaded.frameRate, loaded.name, project.string());
  BindHost(&host);
  ExportSettings settings{};
  settings.startTime = TimeRecord{108000, 0, 30};
  settings.levelNotes = 1;
  settings.audioProcessing = 1;
  settings.createBRoll = 1;
  std::strcpy(settings.title, "BENCH");
  settings.edlFile = host.Files().Create(out.string());
  start = Clock::now();
  RunConversion(loaded.store->Root(), &settings);
  host.Files().Close(settings.edlFile);
  double whole = Seconds(Clock::now() - start);
  BindHost(nullptr);
  double writing = Seconds(host.writing);
  return {loadSeconds, whole - writing, writing};
}

/// The floor of a JSON input: simdjson reading and parsing the file alone,
/// with a parser that has parsed it once already (its memory in place).
double SimdjsonSeconds(const fs::path& file, simdjson::dom::parser& parser) {
  Clock::time_point start = Clock::now();
  simdjson::padded_string text;
  if (simdjson::padded_string::load(file.string()).get(text) != simdjson::SUCCESS) std::exit(1);
  simdjson::dom::element root;
  if (parser.parse(text).get(root) != simdjson::SUCCESS) std::exit(1);
  return Seconds(Clock::now() - start);
}

/// The floor of an XML input: pugixml reading and parsing the file alone.
double PugixmlSeconds(const fs::path& file) {
  Clock::time_point start = Clock::now();
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) std::exit(1);
  return Seconds(Clock::now() - start);
}

enum class Floor { kSimdjson, kPugixml, kNone };

struct Case {
  std::string kind;
  int clips;
  std::string extension;
  std::string (*text)(int clips);
  Floor floor;
};

std::string Otio(int clips) { return OtioTimelineText(clips); }

struct Figures {
  double process;
  double quiet;
  double peakMiB;
  double quietPeakMiB;
};

/// Medians of kRepeats whole runs of `input`, with and without -q, and the
/// largest peaks.
Figures RunWhole(Launcher& launcher, const std::string& gvedl, const fs::path& input, const fs::path& work) {
  std::vector<double> process;
  std::vector<double> quiet;
  long peak = 0;
  long quietPeak = 0;
  for (int r = 0; r < kRepeats; ++r) {
    ChildRun run = RunExport(launcher, gvedl, input, work / "out.edl", work / "settings", false);
    process.push_back(run.seconds);
    peak = std::max(peak, run.peakKiB);
    run = RunExport(launcher, gvedl, input, work / "out.edl", work / "settings", true);
    quiet.push_back(run.seconds);
    quietPeak = std::max(quietPeak, run.peakKiB);
  }
  return {Median(process), Median(quiet), static_cast<double>(peak) / 1024.0,
          static_cast<double>(quietPeak) / 1024.0};
}

/// The median time of parsing `input` alone with the parser of its kind,
/// after one parse to warm up; 0 for none.
double FloorSeconds(const fs::path& input, Floor floor) {
  if (floor == Floor::kNone) return 0;
  simdjson::dom::parser parser;
  auto once = [&] {
    return floor == Floor::kSimdjson ? SimdjsonSeconds(input, parser) : PugixmlSeconds(input);
  };
  once();
  std::vector<double> times;
  for (int r = 0; r < 2 * kRepeats + 1; ++r) times.push_back(once());
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-GVEDL [WORK-FOLDER]\n", argv[0]);
    return 2;
  }
  Launcher launcher;  // first, while this process is small
  std::string gvedl = argv[1];
  fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "gvedl-whole-run";
  fs::create_directories(work / "settings");
  const Case cases[] = {{"cuts", 1000, ".json", CutsProjectJson, Floor::kSimdjson},
                        {"cuts", 9999, ".json", CutsProjectJson, Floor::kSimdjson},
                        {"cuts", 10000, ".json", CutsProjectJson, Floor::kSimdjson},
                        {"cuts", 100000, ".json", CutsProjectJson, Floor::kSimdjson},
                        {"full", 1000, ".json", FullProjectJson, Floor::kSimdjson},
                        {"full", 10000, ".json", FullProjectJson, Floor::kSimdjson},
                        {"full", 20000, ".json", FullProjectJson, Floor::kSimdjson},
                        {"full", 100000, ".json", FullProjectJson, Floor::kSimdjson},
                        {"otio", 10000, ".otio", Otio, Floor::kSimdjson},
                        {"cmx", 10000, ".edl", CmxListText, Floor::kNone},
                        {"fcp7", 10000, ".xml", Fcp7XmlTimelineText, Floor::kPugixml},
                        {"fcpxml", 10000, ".fcpxml", FcpXmlTimelineText, Floor::kPugixml}};
  std::printf("%-6s %7s %8s %9s %9s %7s %8s %9s %8s %9s %8s %9s %8s\n", "kind", "clips", "file MiB",
              "process s", "floor s", "x floor", "peak MiB", "with -q s", "peak MiB", "peak/file", "load s",
              "convert s", "write s");
  for (const Case& c : cases) {
    std::string text = c.text(c.clips);
    fs::path input = work / (c.kind + "-" + std::to_string(c.clips) + c.extension);
    std::ofstream(input, std::ios::binary) << text;
    Figures whole = RunWhole(launcher, gvedl, input, work);
    double floor = FloorSeconds(input, c.floor);
    double fileMiB = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    std::printf("%-6s %7d %8.2f %9.4f %9.4f %7.1f %8.1f %9.4f %8.1f %9.2f", c.kind.c_str(), c.clips, fileMiB,
                whole.process, floor, floor > 0 ? whole.process / floor : 0.0, whole.peakMiB, whole.quiet,
                whole.quietPeakMiB, whole.peakMiB / fileMiB);
    // Load, conversion and writing apart only for projects, which this process can load.
    if (c.extension == ".json") {
      std::vector<double> load, conversion, writing;
      for (int r = 0; r < kRepeats; ++r) {
        InProcess run = RunHere(input, work / "out.edl");
        load.push_back(run.load);
        conversion.push_back(run.conversion);
        writing.push_back(run.writing);
      }
      std::printf(" %8.4f %9.4f %8.4f", Median(load), Median(conversion), Median(writing));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
