/*
 * Builds the list in memory, formatting each line from frame counts and moving one record position
 * forward through the events.
 */
#include "bench/GvgListText.h"

#include <cstdint>
#include <cstdio>

#include "app/text/TimeCodes.h"

namespace {

constexpr int64_t kStart = 108000;  // 01:00:00:00

std::string EventLine(int number, const std::string& reel, const char* code, int duration, int64_t source,
                      int64_t length, int64_t record) {
  char line[96];
  // A negative duration leaves the field blank, as cuts need; adding 1000 and dropping the first
  // digit keeps leading zeros, so 10 becomes 010. This holds for 0 to 999.
  std::string dur = duration < 0 ? "   " : std::to_string(1000 + duration).substr(1);
  std::snprintf(line, sizeof line, "%04d %-6s %-6s %-4s %3s %s %s  %s %s    \r\n", number, reel.c_str(),
                "A12V", code, dur.c_str(), FormatFrames(source, kGvgListRate, false).c_str(),
                FormatFrames(source + length, kGvgListRate, false).c_str(),
                FormatFrames(record, kGvgListRate, false).c_str(),
                FormatFrames(record + length, kGvgListRate, false).c_str());
  return line;
}

}  // namespace

std::string GvgListText(int events) {
  std::string list = "\r\nBENCH\r\nGVG SUPER EDIT V4.X - V7.X FROM BENCH\r\nSMPTE FRAME CODE\r\n\r\n";
  int64_t record = kStart;
  for (int n = 1; n <= events; ++n) {
    int number = (n - 1) % 9999 + 1;
    std::string reel = "TAPE" + std::to_string(10 + n % 20);
    int64_t source = 36000 + int64_t{number} * 20;
    if (n % 2 == 0) {
      // Event 2 goes from TAPE11, the reel of event 1, to TAPE12. Both lines share one number,
      // which keeps them a single event.
      std::string before = "TAPE" + std::to_string(10 + (n - 1) % 20);
      list += EventLine(number, before, "C", -1, 36000, 0, record);
      list += EventLine(number, reel, "D", 10, source, 20, record);
    } else {
      list += EventLine(number, reel, "C", -1, source, 20, record);
    }
    // Once per event, since a dissolve's outgoing line has no length.
    record += 20;
  }
  return list;
}
