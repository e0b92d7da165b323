/*
 * Builds the list line by line, one video cut per event, its source starting at zero and its
 * record times an hour in.
 */
#include "bench/CmxListText.h"

#include <cstdio>

#include "app/text/TimeCodes.h"

// Event 3 starts at 3 * 40 - 10 = 110 while event 2 ends at 120, and so runs 50 frames.
int64_t CmxRecordIn(int i) { return int64_t{i} * kCmxEventFrames - (i % 4 == 3 ? 10 : 0); }

std::string CmxListText(int events) {
  std::string text = "TITLE: BENCH\nFCM: NON-DROP FRAME\n";
  char line[128];
  for (int i = 0; i < events; ++i) {
    int64_t in = CmxRecordIn(i) + int64_t{3600} * kCmxListRate;
    int64_t out = int64_t{i + 1} * kCmxEventFrames + int64_t{3600} * kCmxListRate;
    std::snprintf(
        line, sizeof line, "%03d  TAPE%02d   V     C        %s %s %s %s\n", i % 1000, i % 50,
        FormatFrames(0, kCmxListRate, false).c_str(), FormatFrames(out - in, kCmxListRate, false).c_str(),
        FormatFrames(in, kCmxListRate, false).c_str(), FormatFrames(out, kCmxListRate, false).c_str());
    text += line;
  }
  return text;
}
