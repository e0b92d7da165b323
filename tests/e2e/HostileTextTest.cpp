// Text from an input or the command line that would flood the terminal,
// split a message or steer the terminal (ESC, CR, LF, five megabytes):
// every place that quotes it keeps the message one short line, with the
// control characters escaped and the rest counted.
#include <string>

#include "tests/e2e/CommandFolder.h"

namespace {

constexpr size_t kLongest = 100'000;

/// The hostile text as JSON writes it, and as the shell passes it on ("$H").
const std::string kJsonHostile = "\\u001b[2J\\r\\n" + std::string(kLongest, 'x');
const std::string kRawHostile = "\x1b[2J\r\n" + std::string(kLongest, 'x');

std::string Time(int value) {
  return R"({"OTIO_SCHEMA": "RationalTime.1", "value": )" + std::to_string(value) + R"(, "rate": 30})";
}

/// A clip of TAPE01; `more` adds fields, `reference` replaces its media.
std::string Clip(const std::string& more = "", const std::string& reference = "") {
  std::string media = reference.empty() ? R"({"OTIO_SCHEMA": "ExternalReference.1", "name": "TAPE01",
      "target_url": "file:///media/x.mov"})"
                                        : reference;
  return R"({"OTIO_SCHEMA": "Clip.2", "name": "X", "source_range": {"OTIO_SCHEMA": "TimeRange.1",
      "start_time": )" +
         Time(18000) + R"(, "duration": )" + Time(60) + R"(}, "media_references": {"DEFAULT_MEDIA": )" +
         media + R"(}, "active_media_reference_key": "DEFAULT_MEDIA")" + more + "}";
}

std::string Timeline(const std::string& items) {
  return R"({"OTIO_SCHEMA": "Timeline.1", "name": "T", "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [
      {"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [)" +
         items + "]}]}}";
}

class HostileTextTest : public CommandFolder {};

TEST_F(HostileTextTest, EveryPlaceThatQuotesKeepsTheMessageOneShortLine) {
  Put("h.txt", kRawHostile);
  Put("p.otio", Timeline(Clip()));
  const struct {
    const char* place;
    std::string file;  // written to in.otio or in.edl, as the args name it
    std::string args;  // "$H" is the hostile text
    int status;
    bool escaped;  // the message shows the escaped ESC
  } kCases[] = {
      {"transition_type",
       Timeline(Clip() + R"(, {"OTIO_SCHEMA": "Transition.1", "transition_type": ")" + kJsonHostile +
                R"(", "in_offset": )" + Time(10) + R"(, "out_offset": )" + Time(10) + "}, " + Clip()),
       "export in.otio -o A.EDL", 0, true},
      {"generator_kind",
       Timeline(Clip(
           "", R"({"OTIO_SCHEMA": "GeneratorReference.1", "generator_kind": ")" + kJsonHostile + R"("})")),
       "export in.otio -o A.EDL", 0, true},
      {"effect name",
       Timeline(
           Clip(R"(, "effects": [{"OTIO_SCHEMA": "Effect.1", "effect_name": ")" + kJsonHostile + R"("}])")),
       "export in.otio -o A.EDL", 0, true},
      {"an item's OTIO_SCHEMA",
       Timeline(Clip() + R"(, {"OTIO_SCHEMA": ")" + kJsonHostile + R"(", "duration": )" + Time(10) + "}"),
       "export in.otio -o A.EDL", 0, true},
      {"the file's OTIO_SCHEMA", R"({"OTIO_SCHEMA": ")" + kJsonHostile + R"("})", "export in.otio -o A.EDL",
       2, true},
      {"--timeline", Timeline(Clip()), "export in.otio -o A.EDL --timeline \"$H\"", 2, true},
      {"a CMX reel",
       "TITLE: T\nFCM: NON-DROP FRAME\n"
       "001  TAPE01   V     C        00:00:00:00 00:00:02:00 01:00:00:00 01:00:02:00\n"
       "M2   " +
           std::string(kLongest, 'R') + "       024.0                00:00:00:00\n",
       "export in.edl -o A.EDL", 0, false},
      {"a CMX line", "TITLE: T\n" + kRawHostile + "\n", "export in.edl -o A.EDL", 2, false},
      {"a wipe code", "", "wipe-codes --settings settings \"3=$H\"", 2, true},
      {"--start", "", "export p.otio -o A.EDL --start \"$H\"", 2, true},
      {"--audio", "", "export p.otio -o A.EDL --audio \"$H\"", 2, true},
      {"--title", "", "export p.otio -o A.EDL --title \"$H\"", 2, true},
      {"an input path", "", "export \"$(head -c 10 h.txt).otio\" -o A.EDL", 2, true},
      {"an output path", "", "export p.otio -o \"$(head -c 10 h.txt).EDL\" --b-roll-inline", 0, true},
  };
  for (const auto& c : kCases) {
    std::string in = c.args.find("in.edl") != std::string::npos ? "in.edl" : "in.otio";
    if (!c.file.empty()) Put(in, c.file);
    EXPECT_EQ(Run(c.args, "H=\"$(cat h.txt)\"; GVEDL_SETTINGS=settings "), c.status)
        << c.place << "\n"
        << errors.substr(0, 2000);
    EXPECT_EQ(errors.find_first_of("\x1b\r"), std::string::npos) << c.place << "\n" << errors.substr(0, 2000);
    size_t start = 0;
    for (size_t end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_LT(end - start, 400u) << c.place << "\n" << errors.substr(start, 2000);
    }
    if (c.escaped) {
      EXPECT_NE(errors.find("\\x1B[2J"), std::string::npos) << c.place << "\n" << errors;
    }
  }
}

}  // namespace
