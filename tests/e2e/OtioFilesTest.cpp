// Runs the real gvedl on every timeline of another tool under
// tests/data/otio/ (OTIO) and tests/data/xml/ (FCP 7 XML, FCPXML, and OTIO
// where a case shows one cut written in several formats) and compares the whole EDL, byte for byte, with the
// expected file worked out by hand; then imports the timeline as a project and exports that, which must give
// the same EDL, and a list that `gvedl check` finds nothing in.
//
// A case is a folder with:
//   timeline.otio  the timeline; an xml case has timeline.xml,
//                  timeline.fcpxml and/or timeline.fcpxmld (a bundle
//                  folder), each giving the same EDL
//   args           optional: further options for `gvedl export`, one line
//                  (--from, --frame-rate, --timeline, --reels, --reel-map and
//                  --handles go to the import too)
//   expected.edl   the EDL
//   warnings       every warning the export prints, in order, one a line
//                  without its "gvedl: warning: "; empty for none
//   expected.reels.csv  optional: the reel table (--reel-table), worked out by hand
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

/// A case: its folder below the test data, and the timeline file in it.
struct Case {
  std::string folder;  // "otio/dissolve"
  std::string input;   // "timeline.otio"
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* root : {"otio", "xml"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(GVEDL_TEST_DATA) / root)) {
      for (const char* input : {"timeline.otio", "timeline.xml", "timeline.fcpxml", "timeline.fcpxmld"}) {
        if (fs::exists(entry.path() / input))
          cases.push_back({std::string(root) + "/" + entry.path().filename().string(), input});
      }
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case& a, const Case& b) { return a.folder + a.input < b.folder + b.input; });
  return cases;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Quoted(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) line += " '" + word + "'";
  return line;
}

/// Runs gvedl with `arguments`; its exit status, with standard error in *err.
int Gvedl(const std::vector<std::string>& arguments, const fs::path& work, std::string* err) {
  std::string command = std::string("'") + GVEDL_BINARY + "'" + Quoted(arguments) + " > '" +
                        (work / "stdout").string() + "' 2> '" + (work / "stderr").string() + "'";
  int raw = std::system(command.c_str());
  *err = ReadWholeFile(work / "stderr");
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// "otio/dissolve" with "timeline.otio": "otio_dissolve_otio".
std::string CaseName(const Case& c) {
  std::string name = c.folder + "_" + fs::path(c.input).extension().string().substr(1);
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

class OtioFiles : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dir_ = fs::path(GVEDL_TEST_DATA) / GetParam().folder;
    input_ = dir_ / GetParam().input;
    work_ = FreshTestFolder(CaseName(GetParam()));
    if (fs::exists(dir_ / "args")) args_ = Words(ReadWholeFile(dir_ / "args"));
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work_);
  }

  /// The EDL that `gvedl export INPUT` writes with the case's options and `more`.
  std::string Export(const fs::path& input, const std::vector<std::string>& options,
                     const std::vector<std::string>& more = {}) {
    fs::path edl = work_ / "OUT.EDL";
    fs::remove(edl);
    std::vector<std::string> arguments = {"export",
                                          input.string(),
                                          "-o",
                                          edl.string(),
                                          "--b-reel-output",
                                          (work_ / "OUT.BREEL").string(),
                                          "--settings",
                                          (work_ / "settings").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::string err;
    EXPECT_EQ(Gvedl(arguments, work_, &err), 0) << err;
    stderr_ = err;
    return ReadWholeFile(edl);
  }

  fs::path dir_, input_, work_;
  std::vector<std::string> args_;
  std::string stderr_;
};

TEST_P(OtioFiles, ExportMatchesExpected) {
  std::string expected = ReadWholeFile(dir_ / "expected.edl");
  bool table = fs::exists(dir_ / "expected.reels.csv");
  std::vector<std::string> more;
  if (table) more = {"--reel-table", (work_ / "reels.csv").string()};
  EXPECT_EQ(Export(input_, args_, more), expected);
  EXPECT_EQ(WarningsDiffer(WarningsExpected(dir_), WarningsPrinted(stderr_, dir_)), "");
  if (table) {
    EXPECT_EQ(ReadWholeFile(work_ / "reels.csv"), ReadWholeFile(dir_ / "expected.reels.csv"));
  }
}

TEST_P(OtioFiles, ImportedProjectExportsTheSame) {
  std::vector<std::string> importArguments = {"import", (input_).string(), "-o",
                                              (work_ / "project.json").string()};
  std::vector<std::string> exportOptions;
  for (size_t i = 0; i < args_.size(); ++i) {
    bool readOption = args_[i] == "--from" || args_[i] == "--frame-rate" || args_[i] == "--timeline" ||
                      args_[i] == "--reels" || args_[i] == "--reel-map" || args_[i] == "--handles" ||
                      args_[i] == "--audio-tracks";
    if (args_[i] == "--record-black") {
      importArguments.push_back(args_[i]);
    } else if (readOption && i + 1 < args_.size()) {
      importArguments.push_back(args_[i]);
      importArguments.push_back(args_[++i]);
    } else {
      exportOptions.push_back(args_[i]);
    }
  }
  std::string err;
  ASSERT_EQ(Gvedl(importArguments, work_, &err), 0) << err;
  // The project has no place for the timeline's start: import says what to give.
  std::vector<std::string> hint;
  const std::string kHint = "export the project with ";
  if (size_t at = err.find(kHint); at != std::string::npos) {
    hint = Words(err.substr(at + kHint.size(), err.find('\n', at) - at - kHint.size()));
  }
  // An --audio of the case's own wins over the one the import suggests.
  auto audio = std::find(hint.begin(), hint.end(), "--audio");
  if (audio != hint.end() && std::find(args_.begin(), args_.end(), "--audio") != args_.end())
    hint.erase(audio, audio + 2);
  EXPECT_EQ(Export(work_ / "project.json", exportOptions, hint), ReadWholeFile(dir_ / "expected.edl"));
}

TEST_P(OtioFiles, ExportedListPassesCheck) {
  std::string err;
  std::vector<std::string> importArguments = {"import", (input_).string(), "-o",
                                              (work_ / "project.json").string()};
  for (size_t i = 0; i < args_.size(); ++i) {
    if (args_[i] == "--record-black") importArguments.push_back(args_[i]);
    bool readOption = args_[i] == "--timeline" || args_[i] == "--frame-rate" || args_[i] == "--audio-tracks";
    if (readOption && i + 1 < args_.size())
      importArguments.insert(importArguments.end(), {args_[i], args_[i + 1]});
  }
  ASSERT_EQ(Gvedl(importArguments, work_, &err), 0) << err;
  int rate = nlohmann::json::parse(ReadWholeFile(work_ / "project.json")).at("frameRate").get<int>();
  Export(input_, args_);
  EXPECT_EQ(Gvedl({"check", (work_ / "OUT.EDL").string(), "--frame-rate", std::to_string(rate)}, work_, &err),
            0)
      << err << ReadWholeFile(work_ / "stdout");
}

INSTANTIATE_TEST_SUITE_P(Cases, OtioFiles, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                           return TestNameOf(CaseName(param.param));
                         });

}  // namespace
