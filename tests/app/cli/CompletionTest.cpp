/*
 * Checks the completion scripts against the help text and, for bash, by running the script in a
 * real shell. HelpOptionNames runs the help command and parses its output, and the names it finds
 * are then looked up in the part of each script that belongs to the same command. The bash run
 * goes through files in a test folder, since the shell is a separate process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Completion.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace {

/// The option names a command's help shows ("-o", "--output", ...).
std::vector<std::string> HelpOptionNames(const char* command) {
  std::ostringstream out, err;
  RunCommandLine({"help", command}, out, err);
  std::vector<std::string> names;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    // The names end at the first space, so "  -o,--output FILE" gives "-o,--output", which the
    // loop below splits at the comma into "-o" and "--output".
    std::string first = line.substr(2, line.find(' ', 2) - 2);
    for (size_t start = 0; start < first.size();) {
      size_t comma = first.find(',', start);
      names.push_back(first.substr(start, comma - start));
      start = comma == std::string::npos ? first.size() : comma + 1;
    }
  }
  return names;
}

// Both scripts come from the table the parser and the help read: every
// option each command's help shows is in them.
TEST(Completion, HoldsEveryCommandAndOptionOfTheHelp) {
  std::string bash = BashCompletion();
  std::string zsh = ZshCompletion();
  for (const Subcommand& subcommand : Subcommands()) {
    std::vector<std::string> names = HelpOptionNames(subcommand.name);
    EXPECT_FALSE(names.empty()) << subcommand.name;
    std::string bashCase = bash.substr(bash.find(std::string("    ") + subcommand.name + ")\n"));
    bashCase = bashCase.substr(bashCase.find("options=\"") + 9);
    // The spaces at both ends let the first and last options match as whole words too; without
    // them around the name, "--audio" would be found inside "--audio-tracks".
    bashCase = " " + bashCase.substr(0, bashCase.find('"')) + " ";
    std::string zshCase = zsh.substr(zsh.find(std::string("    ") + subcommand.name + ")\n"));
    zshCase = zshCase.substr(0, zshCase.find(" ;;\n"));
    for (const std::string& name : names) {
      EXPECT_NE(bashCase.find(" " + name + " "), std::string::npos) << subcommand.name << " " << name;
      // The "[" that opens the description marks the end of the name. A leading "*" is how zsh
      // marks an option that may be repeated.
      bool inZsh = zshCase.find("'" + name + "[") != std::string::npos ||
                   zshCase.find("'*" + name + "[") != std::string::npos;
      EXPECT_TRUE(inZsh) << subcommand.name << " " << name;
    }
  }
}

// The bash script is valid bash, and completes commands, options and the
// values of an option that has a fixed set.
TEST(Completion, BashCompletesCommandsOptionsAndValues) {
  std::filesystem::path folder = FreshTestFolder("completion-bash");
  std::ofstream(folder / "gvedl.bash") << BashCompletion();
  const struct {
    const char* words;
    const char* replies;
  } kCases[] = {
      {"gvedl exp", "export"},
      {"gvedl export --au", "--audio --audio-tracks"},
      {"gvedl export --audio ''", "follows separately at-end"},
      {"gvedl check --frame-rate 2", "24 25"},
      {"gvedl help wi", "wipe-codes"},
  };
  for (const auto& c : kCases) {
    // Bash normally fills COMP_WORDS and COMP_CWORD itself. The index is that of the last word:
    // "gvedl export --audio ''" has four words, so 3, and the quoted empty word asks for every
    // value.
    std::string script =
        "source gvedl.bash && COMP_WORDS=(" + std::string(c.words) +
        ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _gvedl && echo \"${COMPREPLY[*]}\" > out.txt";
    std::ofstream(folder / "run.sh") << script << "\n";
    ASSERT_EQ(std::system(("cd '" + folder.string() + "' && bash run.sh").c_str()), 0) << c.words;
    std::string replies = ReadWholeFile(folder / "out.txt");
    EXPECT_EQ(replies, std::string(c.replies) + "\n") << c.words;
  }
  std::filesystem::remove_all(folder);
}

TEST(Completion, ComesFromTheCommandLine) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"completion", "bash"}, out, err), 0);
  EXPECT_EQ(out.str(), BashCompletion());
  // Emptied so that the next comparison sees the zsh script alone.
  out.str("");
  EXPECT_EQ(RunCommandLine({"completion", "zsh"}, out, err), 0);
  EXPECT_EQ(out.str(), ZshCompletion());
  EXPECT_EQ(RunCommandLine({"completion", "fish"}, out, err), 2);
}

}  // namespace
