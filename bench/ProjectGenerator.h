#pragma once
// Large project files for the benchmarks, as the JSON our loader reads.
//   cuts N: one video track of N back-to-back clips from 50 reels.
//   full N: N clips alternating between video A and B with a dissolve (every
//           fifth a wipe) at every change, two superimpose tracks with fading
//           keys (over every 8th and 16th clip, the upper one hiding the end
//           of a lower one) and four audio tracks with gain curves, one sound
//           a picture: pictures' own sound on channels 1 and 2 (a quarter of
//           the pictures each), music over two pictures on channel 4 and
//           short inserts on channel 1 under pictures whose sound it plays.

#include <string>

/// The project file text of "cuts `clips`".
std::string CutsProjectJson(int clips);

/// The project file text of "full `clips`".
std::string FullProjectJson(int clips);
