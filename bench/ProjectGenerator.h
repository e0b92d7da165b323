#pragma once
// Large project files for the benchmarks, as the JSON our loader reads.
//   cuts N: one video track of N back-to-back clips from 50 reels.
//   full N: N clips alternating between video A and B with a dissolve at
//           every change, two superimpose tracks with fading keys (the upper
//           one hiding parts of the lower) and four audio tracks with gain
//           curves: two that match the pictures, one that does not, and one
//           that lies under them on the channels the pictures take over.

#include <string>

/// The project file text of "cuts `clips`".
std::string CutsProjectJson(int clips);

/// The project file text of "full `clips`".
std::string FullProjectJson(int clips);
