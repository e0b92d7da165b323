#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/verify/PlayedRuns.h"

namespace {

PlayedRun SourceRun(const std::string& reel, int64_t start, int64_t end) {
  PlayedRun run;
  run.start = start;
  run.end = end;
  run.kind = PlayedKind::kSource;
  run.source.reel = reel;
  run.source.at = start;
  run.source.frame = 1000;
  return run;
}

/// "Y 0-100" for each run, in order.
std::vector<std::string> Spans(const ChannelRuns& runs) {
  std::vector<std::string> spans;
  for (const PlayedRun& run : runs)
    spans.push_back(run.source.reel + " " + std::to_string(run.start) + "-" + std::to_string(run.end));
  return spans;
}

std::string ReelAt(const RunPainter& painter, int64_t frame) {
  const PlayedRun* run = painter.At(frame);
  return run == nullptr ? "-" : run->source.reel;
}

std::vector<std::string> ReelsWithin(const RunPainter& painter, int64_t start, int64_t end) {
  std::vector<std::string> reels;
  for (const PlayedRun* run : painter.Within(start, end)) reels.push_back(run->source.reel);
  return reels;
}

// Runs laid in record order, with a gap: the lookups at each edge.
TEST(RunPainter, FindsRunsLaidInOrder) {
  RunPainter painter;
  painter.Reserve(3);
  painter.Paint(SourceRun("A", 0, 100));
  painter.Paint(SourceRun("B", 100, 150));
  painter.Paint(SourceRun("C", 200, 300));
  struct Case {
    int64_t frame;
    const char* reel;
  };
  for (const Case& c : {Case{-1, "-"}, Case{0, "A"}, Case{99, "A"}, Case{100, "B"}, Case{150, "-"},
                        Case{199, "-"}, Case{200, "C"}, Case{299, "C"}, Case{300, "-"}}) {
    EXPECT_EQ(ReelAt(painter, c.frame), c.reel) << c.frame;
  }
  EXPECT_EQ(ReelsWithin(painter, 99, 201), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ReelsWithin(painter, 100, 200), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(ReelsWithin(painter, 150, 200).empty());
  EXPECT_EQ(Spans(painter.Take()), (std::vector<std::string>{"A 0-100", "B 100-150", "C 200-300"}));
  EXPECT_TRUE(painter.Take().empty());
}

// A run laid inside one laid before splits it; what is laid after still
// goes after all, and the lookups see every change.
TEST(RunPainter, PaintsOverRunsLaidBefore) {
  RunPainter painter;
  painter.Paint(SourceRun("Y", 0, 300));
  painter.Paint(SourceRun("E", 100, 200));
  painter.Paint(SourceRun("Z", 300, 400));
  EXPECT_EQ(ReelAt(painter, 99), "Y");
  EXPECT_EQ(ReelAt(painter, 150), "E");
  EXPECT_EQ(ReelsWithin(painter, 150, 301), (std::vector<std::string>{"E", "Y", "Z"}));
  painter.Blank(250, 350);
  ChannelRuns runs = painter.Take();
  EXPECT_EQ(Spans(runs), (std::vector<std::string>{"Y 0-100", "E 100-200", "Y 200-250", "Z 350-400"}));
  // The split-off part still counts its source from where the whole began.
  EXPECT_EQ(runs[2].source.FrameAt(200), 1200);
  // Emptied, the painter keeps runs in order again.
  painter.Paint(SourceRun("A", 0, 10));
  EXPECT_EQ(Spans(painter.Take()), (std::vector<std::string>{"A 0-10"}));
}

// An overlay over a gap and a run keeps the run's source beneath it.
TEST(RunPainter, OverlayKeepsWhatItCovers) {
  RunPainter painter;
  painter.Overlay(SourceRun("A", 100, 200));
  painter.Overlay(SourceRun("K", 50, 150));
  ChannelRuns runs = painter.Take();
  EXPECT_EQ(Spans(runs), (std::vector<std::string>{"K 50-100", "K 100-150", "A 150-200"}));
  EXPECT_TRUE(runs[0].also.empty());
  ASSERT_EQ(runs[1].also.size(), 1U);
  EXPECT_EQ(runs[1].also[0].reel, "A");
}

}  // namespace
