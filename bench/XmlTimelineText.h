#pragma once
// The timeline of bench/OtioTimelineText.h written as FCP 7 XML and as
// FCPXML, made in memory for the benchmarks: `clips` clips, half on video
// track 1 (a centred dissolve of 10 frames at every tenth cut), the same
// material on audio track 1, each from one of 100 media starting at
// 01:00:00:00.

#include <string>

std::string Fcp7XmlTimelineText(int clips);
std::string FcpXmlTimelineText(int clips);
