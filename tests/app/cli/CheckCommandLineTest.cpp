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
  EXPECT_EQ(plain.checkOptions.frameRate, 30);
  EXPECT_FALSE(plain.checkOptions.json);

  for (auto arguments : {std::vector<std::string>{"check"}, {"check", "L.EDL", "--frame-rate", "29"}}) {
    CommandLine bad = ParseCommandLine(arguments);
    EXPECT_EQ(bad.command, Command::kNone);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.message.find('\n'), std::string::npos) << bad.message;
  }
}

TEST(CommandLine, ExportStrictAndQuiet) {
  CommandLine line = ParseCommandLine({"export", "p.json", "--strict", "-q"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  EXPECT_TRUE(line.exportOptions.strict);
  EXPECT_TRUE(line.exportOptions.quiet);
  CommandLine plain = ParseCommandLine({"export", "p.json"});
  EXPECT_FALSE(plain.exportOptions.strict);
  EXPECT_FALSE(plain.exportOptions.quiet);
}

}  // namespace
