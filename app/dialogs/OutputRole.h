#pragma once
// What an output of an export is for: the host asks for each file by its
// role and keeps every finished file with it.

enum class OutputRole {
  kEdl,        // the EDL (the B-reel list inside it when not separate)
  kBReelList,  // the separate B-reel list
  kPicture,    // the drawing of the EDL (--picture)
};
