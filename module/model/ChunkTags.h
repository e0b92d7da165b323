/*
 * Builds the chunk tags at compile time as inline constants, which the reel table code hands to
 * the host's chunk searches and counts, and compares two tags by their bytes.
 */
#pragma once
// The tags of the project tree's chunks.

#include "module/host/HostTypes.h"

// MakeTag takes exactly a char[5], four characters and the NUL, so a literal of another length
// does not compile.
inline constexpr ChunkTag kTagBLOK = MakeTag("BLOK");
inline constexpr ChunkTag kTagTRKB = MakeTag("TRKB");
inline constexpr ChunkTag kTagCLPB = MakeTag("CLPB");
inline constexpr ChunkTag kTagFILB = MakeTag("FILB");
inline constexpr ChunkTag kTagTRAK = MakeTag("TRAK");
inline constexpr ChunkTag kTagTREC = MakeTag("TREC");
inline constexpr ChunkTag kTagFXOP = MakeTag("FXOP");
inline constexpr ChunkTag kTagFXDF = MakeTag("FXDF");
inline constexpr ChunkTag kTagOVER = MakeTag("OVER");
inline constexpr ChunkTag kTagFSUP = MakeTag("FSUP");
inline constexpr ChunkTag kTagFAUD = MakeTag("FAUD");
inline constexpr ChunkTag kTagAMAP = MakeTag("AMAP");
inline constexpr ChunkTag kTagCLIP = MakeTag("CLIP");
inline constexpr ChunkTag kTagRATE = MakeTag("RATE");
inline constexpr ChunkTag kTagFILE = MakeTag("FILE");
inline constexpr ChunkTag kTagREEL = MakeTag("REEL");
inline constexpr ChunkTag kTagTIMB = MakeTag("TIMB");
inline constexpr ChunkTag kTagRBND = MakeTag("RBND");
inline constexpr ChunkTag kTagRPNT = MakeTag("RPNT");
inline constexpr ChunkTag kTagDOSF = MakeTag("DOSF");

/// True when two tags are the same four characters.
constexpr bool SameTag(ChunkTag a, ChunkTag b) {
  // A tag has no terminating NUL, so string functions would read past it; "FILE" and "FILB" differ
  // only at the last test.
  return a.chars[0] == b.chars[0] && a.chars[1] == b.chars[1] && a.chars[2] == b.chars[2] &&
         a.chars[3] == b.chars[3];
}
