#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/cli/StandardInput.h"

namespace {

TEST(StandardInput, TellsEachFormatFromItsFirstBytes) {
  const struct {
    const char* text;
    std::optional<InputFormat> format;
  } kCases[] = {
      {"{\"name\": \"p\", \"frameRate\": 30}", InputFormat::kProject},
      // A byte-order mark and blank lines before the object change nothing.
      {"\xEF\xBB\xBF\n  {\"OTIO_SCHEMA\": \"Timeline.1\"}", InputFormat::kOtio},
      {"TITLE: A LIST\nFCM: NON-DROP FRAME\n", InputFormat::kCmx3600},
      // A list without a title: its first event line tells it.
      {"\n001  TAPE01   V     C        00:00:10:00 00:00:12:00 01:00:00:00 01:00:02:00\n",
       InputFormat::kCmx3600},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">", InputFormat::kFcp7Xml},
      {"<?xml version=\"1.0\"?>\n<fcpxml version=\"1.9\">", InputFormat::kFcpXml},
      {"<html>", std::nullopt},  // XML, but of no format gvedl reads
      {"hello\n", std::nullopt},
      {"12 monkeys\n", std::nullopt},  // two digits are no event number
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(SniffFormat(c.text), c.format) << c.text;
}

TEST(StandardInput, ReadsToTheEndAndSaysWhatItFound) {
  std::istringstream in("TITLE: X\n");
  Result<StandardInputText> read = ReadStandardInput(in, std::nullopt, 100);
  ASSERT_TRUE(Succeeded(read)) << FailureOf(read).message;
  EXPECT_EQ(std::get<StandardInputText>(read).text, "TITLE: X\n");
  EXPECT_EQ(std::get<StandardInputText>(read).found, "standard input holds a CMX 3600 list");
  // --from is taken as it is, and nothing is said of a format not sniffed.
  std::istringstream again("hello");
  read = ReadStandardInput(again, std::string("otio"), 100);
  ASSERT_TRUE(Succeeded(read));
  EXPECT_EQ(std::get<StandardInputText>(read).format, InputFormat::kOtio);
  EXPECT_EQ(std::get<StandardInputText>(read).found, "");
}

TEST(StandardInput, RefusesWhatItCannotTellAndWhatIsTooLarge) {
  std::istringstream unknown("hello");
  EXPECT_EQ(
      FailureOf(ReadStandardInput(unknown, std::nullopt, 100)).message,
      "standard input: the bytes do not tell what it holds (project JSON, OTIO, CMX 3600); give --from");
  // At the limit it is read; a byte past it is refused.
  std::string text = "TITLE: " + std::string(93, 'X');
  std::istringstream atLimit(text);
  EXPECT_TRUE(Succeeded(ReadStandardInput(atLimit, std::nullopt, 100)));
  std::istringstream past(text + "X");
  EXPECT_EQ(FailureOf(ReadStandardInput(past, std::nullopt, 100)).message,
            "standard input: holds more than the 100 bytes an input may have (see --max-project-size)");
  std::istringstream badFrom("{}");
  EXPECT_FALSE(Succeeded(ReadStandardInput(badFrom, std::string("xml"), 100)));
}

}  // namespace
