/*
 * Finds test cases on disk, reads their inputs and arguments, and compares the warnings a run
 * printed with those a case expects. Lists of cases are sorted because directory iteration has no
 * set order, and a root that does not exist gives an empty list. ImportCases relies on CaseInput
 * to choose a folder's input.
 */
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> EndToEndCases(const fs::path& root) {
  std::vector<std::string> names;
  if (!fs::exists(root)) return names;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (fs::exists(entry.path() / "project.json")) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// project.json wins when present. Otherwise the first .otio or .edl file in path order is taken,
// passing over .edl files whose names start with "expected"; an empty path means there is none.
fs::path CaseInput(const fs::path& dir) {
  if (fs::exists(dir / "project.json")) return dir / "project.json";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string extension = entry.path().extension().string();
    bool expected = entry.path().filename().string().rfind("expected", 0) == 0;
    if (extension == ".otio" || (extension == ".edl" && !expected)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs.empty() ? fs::path() : inputs.front();
}

std::vector<std::string> ImportCases(const fs::path& root) {
  std::vector<std::string> names;
  if (!fs::exists(root)) return names;
  for (const auto& entry : fs::directory_iterator(root)) {
    fs::path input = entry.is_directory() ? CaseInput(entry.path()) : fs::path();
    if (!input.empty() && input.filename() != "project.json")
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Splits at white space outside quotes. Quoted and bare parts that touch form one word, so a'b c'd
// gives "ab cd". Backslashes have no special meaning.
std::vector<std::string> CaseArguments(const fs::path& caseFolder) {
  std::string line = ReadWholeFile(caseFolder / "args");
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      // Set at the opening quote so that '' gives an empty word instead of nothing.
      inWord = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  // Done after the splitting, so a folder path with spaces stays within one word.
  for (std::string& w : words) {
    for (size_t at = w.find("@DIR@"); at != std::string::npos; at = w.find("@DIR@")) {
      w.replace(at, 5, caseFolder.string());
    }
  }
  return words;
}

std::string TestNameOf(const std::string& name) {
  std::string testName = name;
  for (char& c : testName) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return testName;
}

std::vector<std::string> WarningsPrinted(const std::string& errors, const fs::path& caseFolder) {
  const std::string kPrefix = "gvedl: warning: ";
  const std::string folder = caseFolder.string() + "/";
  std::vector<std::string> warnings;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    line.erase(0, kPrefix.size());
    // With an empty folder the text searched for would be just "/", and every slash would be cut
    // from the line.
    if (!caseFolder.empty()) {
      for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder))
        line.erase(at, folder.size());
    }
    warnings.push_back(line);
  }
  return warnings;
}

std::vector<std::string> WarningsExpected(const fs::path& caseFolder) {
  if (!fs::exists(caseFolder / "warnings")) return {"<no warnings file>"};
  std::vector<std::string> warnings;
  std::istringstream lines(ReadWholeFile(caseFolder / "warnings"));
  for (std::string line; std::getline(lines, line);) warnings.push_back(line);
  return warnings;
}

std::string WarningsDiffer(const std::vector<std::string>& expected,
                           const std::vector<std::string>& printed) {
  if (expected == printed) return "";
  size_t at = 0;
  while (at < expected.size() && at < printed.size() && expected[at] == printed[at]) ++at;
  std::string text = "warnings part at line " + std::to_string(at + 1) + "\n  expected:";
  for (const std::string& line : expected) text += "\n    [" + line + "]";
  text += "\n  printed:";
  for (const std::string& line : printed) text += "\n    [" + line + "]";
  return text;
}
