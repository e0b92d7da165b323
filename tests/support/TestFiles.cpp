#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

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

void ExpectCaseWarnings(const std::filesystem::path& caseFolder, const std::string& stderrText) {
  const std::string kPrefix = "gvedl: warning:";
  const fs::path warningsFile = caseFolder / "warnings";
  std::string text = ReadWholeFile(warningsFile);
  for (size_t at = text.find("@DIR@"); at != std::string::npos; at = text.find("@DIR@")) {
    text.replace(at, 5, caseFolder.string());
  }
  std::vector<std::string> expected, printed;
  std::istringstream file(text), err(stderrText);
  bool exact = true;
  for (std::string line; std::getline(file, line);) {
    if (line.empty()) continue;
    exact = exact && line.rfind(kPrefix, 0) == 0;
    expected.push_back(line);
  }
  for (std::string line; std::getline(err, line);) {
    if (line.rfind(kPrefix, 0) == 0) printed.push_back(line);
  }
  if (exact) {
    EXPECT_EQ(printed, expected) << warningsFile << "\nstderr:\n" << stderrText;
    return;
  }
  for (const std::string& line : expected) {
    EXPECT_NE(stderrText.find(line), std::string::npos) << line << "\nstderr:\n" << stderrText;
  }
}
