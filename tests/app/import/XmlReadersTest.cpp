// The XML readers' refusals: one message naming the file and the place, for
// a text that is no XML, declares a document type or entities, has another
// root, or a timeline without a rate; and the sequence or project --timeline
// chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/import/Fcp7XmlReader.h"
#include "app/import/FcpXmlReader.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using Reader = Result<EditorialTimeline> (*)(const std::string&, const std::string&, const XmlReadOptions&,
                                             Warnings*);

/// The message `read` refuses `text` with; "" when it reads it.
std::string Refusal(Reader read, const std::string& text, const XmlReadOptions& options = {}) {
  Warnings warnings;
  Result<EditorialTimeline> timeline = read(text, "cut", options, &warnings);
  return Succeeded(timeline) ? "" : FailureOf(timeline).message;
}

std::string Fixture(const char* name) {
  return ReadWholeFile(fs::path(GVEDL_TEST_DATA) / "xml-refused" / name);
}

constexpr const char* kSequence =
    "<sequence><name>%s</name><rate><timebase>25</timebase></rate>"
    "<media><video><track/></video></media></sequence>";

std::string Sequence(const std::string& name) {
  std::string text = kSequence;
  return text.replace(text.find("%s"), 2, name);
}

TEST(XmlReaders, RefuseWhatIsNoTimelineTheyRead) {
  const struct {
    Reader read;
    std::string text;
    const char* refusal;
  } kCases[] = {
      {ReadFcp7Xml, "<xmeml>\n  <sequence>\n  </sequenc>\n</xmeml>",
       "cut: line 3, column 5: not well-formed XML: Start-end tags mismatch"},
      {ReadFcpXml, "<fcpxml version=\"1.9\">",
       "cut: line 1, column 22: not well-formed XML: Start-end tags mismatch"},
      {ReadFcp7Xml, Fixture("billion_laughs.xml"),
       "cut: line 3, column 3: entity declarations are refused: no entity is expanded"},
      {ReadFcpXml, Fixture("xxe_passwd.fcpxml"),
       "cut: line 2, column 20: entity declarations are refused: no entity is expanded"},
      {ReadFcp7Xml, Fixture("external_dtd.xml"),
       "cut: line 2, column 1: a document type definition (DTD) is refused: no external file is read and no "
       "entity is expanded"},
      {ReadFcp7Xml, "<fcpxml/>", "cut: the root element is <fcpxml>, not <xmeml>"},
      {ReadFcpXml, "<xmeml/>", "cut: the root element is <xmeml>, not <fcpxml>"},
      {ReadFcp7Xml, "<xmeml><sequence><name>Reel 1</name><media/></sequence></xmeml>",
       "cut: sequence \"Reel 1\": the sequence has no <rate> with a <timebase>"},
      {ReadFcpXml,
       "<fcpxml><resources><format id=\"r1\"/></resources><project name=\"P\"><sequence format=\"r1\"/>"
       "</project></fcpxml>",
       "cut: project \"P\": the sequence's format has no frameDuration: it has no rate"},
      {ReadFcp7Xml, "<xmeml version=\"5\"/>", "cut: the file holds no sequence"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.read, c.text), c.refusal) << c.text;
}

TEST(XmlReaders, TimelineChoosesASequenceAndNamesThemWhenNoneMatches) {
  std::string text = "<xmeml version=\"5\"><project><children>" + Sequence("Reel 1") + Sequence("Reel 2") +
                     "</children></project></xmeml>";
  Result<EditorialTimeline> second = ReadFcp7Xml(text, "cut", {"Reel 2"}, nullptr);
  ASSERT_TRUE(Succeeded(second)) << FailureOf(second).message;
  EXPECT_EQ(std::get<EditorialTimeline>(second).name, "Reel 2");
  EXPECT_EQ(*std::get<EditorialTimeline>(second).rate, 25);
  EXPECT_EQ(Refusal(ReadFcp7Xml, text, {"Reel 3"}),
            "cut: the file holds no sequence named \"Reel 3\"; it holds \"Reel 1\", \"Reel 2\"");
}

// A bare document type, as editing applications write it, declares nothing.
TEST(XmlReaders, TakeABareDocumentType) {
  EXPECT_EQ(
      Refusal(ReadFcp7Xml, "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml>" + Sequence("S") + "</xmeml>"),
      "");
}

}  // namespace
