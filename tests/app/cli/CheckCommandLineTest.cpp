/*
 * Parses `check` lines and the two `export` flags --strict and -q, and looks only at the
 * CommandLine that comes back; no command is run. A refused line comes back in the same type, with
 * command kNone, status 2 and the finished text in message.
 */
#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"

namespace {

using Command = CommandLine::Command;

TEST(CommandLine, CheckAndItsOptions) {
  CommandLine line = ParseCommandLine({"check", "LIST.EDL", "--frame-rate", "25", "--json"});
  ASSERT_EQ(line.command, Command::kCheck) << line.message;
  EXPECT_EQ(line.checkOptions.list, "LIST.EDL");
  EXPECT_EQ(line.checkOptions.frameRate, 25);
  EXPECT_TRUE(line.checkOptions.json);

  CommandLine plain = ParseCommandLine({"check", "LIST.EDL"});
  ASSERT_EQ(plain.command, Command::kCheck) << plain.message;
  EXPECT_FALSE(plain.checkOptions.frameRate);  // as the list shows
  EXPECT_FALSE(plain.checkOptions.json);

  // A wrong value is one line; a missing list also shows the usage and the help.
  CommandLine badRate = ParseCommandLine({"check", "L.EDL", "--frame-rate", "29"});
  EXPECT_EQ(badRate.command, Command::kNone);
  EXPECT_EQ(badRate.status, 2);
  // For a non-empty message this holds just when its first newline is its last character.
  EXPECT_EQ(badRate.message.find('\n'), badRate.message.size() - 1) << badRate.message;
  CommandLine noList = ParseCommandLine({"check"});
  EXPECT_EQ(noList.command, Command::kNone);
  EXPECT_EQ(noList.status, 2);
  EXPECT_EQ(noList.message,
            "gvedl: LIST is required\nusage: gvedl check LIST [--frame-rate N] [--json]\nsee 'gvedl check "
            "--help'\n");
}

TEST(CommandLine, ExportStrictAndQuiet) {
  CommandLine line = ParseCommandLine({"export", "p.json", "--strict", "-q"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  EXPECT_TRUE(line.exportOptions.strict);
  EXPECT_TRUE(line.exportOptions.quiet);
  // The same line without the flags shows that nothing but the flags turned the two fields on.
  CommandLine plain = ParseCommandLine({"export", "p.json"});
  EXPECT_FALSE(plain.exportOptions.strict);
  EXPECT_FALSE(plain.exportOptions.quiet);
}

}  // namespace
