#pragma once
// Checks how the events of a list read by ReadGvgList fit together: what an
// edit controller would trip over even when every record is well formed.

#include "app/lists/GvgList.h"

/// The problems of `list`, in the order of their places:
/// - event numbers that do not go up by one (that repeat, go back or skip
///   one), or 0000;
/// - an outgoing line that is not a zero-length cut at the transition's
///   start, or that no transition follows; a transition without one;
/// - a key line (K, K O) without its K B event line, a K B event without
///   its key line;
/// - a source length that differs from the record length where no PEG
///   record gives the line's reel a speed;
/// - a transition or key fade above 255 frames or longer than its event;
/// - record out before record in, and an event that starts before an
///   earlier one on one of its channels;
/// - SLV, PEG and count records that do not belong to the event before them:
///   a PEG for a reel the event does not play, SLV after PEG, PEG after the
///   count, a count that does not match, PEG or SLV records without a count.
GvgProblems CheckGvgList(const GvgList& list);
