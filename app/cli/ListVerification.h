#pragma once
// The list an export wrote (or one made elsewhere) read back against the
// timeline of the export's input: what `gvedl verify` and every export run.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/lists/GvgList.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"
#include "app/verify/PlayedDifference.h"
#include "app/verify/TransitionCodes.h"

class EffectModules;

/// What a list was written with, as far as the comparison reads it: the
/// run's wipe-code table, and the effect modules the names of its
/// transitions' effects were resolved by (null: effect names are not
/// compared).
struct ListWrittenWith {
  TransitionCodes codes;
  EffectModules* effects = nullptr;
};

/// The codes of `table`, and `effects`.
ListWrittenWith WrittenWith(const WipeCodeTable& table, EffectModules* effects);

/// A list's bytes and, when it has one in a file of its own, its B-reel list's.
struct ListBytes {
  std::string list;
  std::optional<std::string> bReel;
};

/// Every difference between what `input` plays and what `list` plays, its
/// times read as `answers` (start, drop frame, audio processing) say; an
/// answer not given is the timeline's, else what the list itself shows.
/// `startAsListed`: the timeline starts at the list's earliest record time
/// (for a run whose start was typed in a dialog, which no answer holds).
/// `with`: what the list was written with (none: the default table, no effect names).
PlayedDifferences VerifyListBytes(const ExportInput& input, const ListBytes& list,
                                  const DialogAnswers& answers, bool startAsListed = false,
                                  const ListWrittenWith& with = {});

/// The same for a list already read: its events `list` and its B-reel
/// list's `dubs` (null for none).
PlayedDifferences VerifyReadList(const ExportInput& input, const GvgSection& list, const GvgSection* dubs,
                                 const DialogAnswers& answers, bool startAsListed = false,
                                 const ListWrittenWith& with = {});

/// The differences as warnings of their kinds, in their order.
Warnings WarningsOfDifferences(const PlayedDifferences& differences);

/// Writes `warnings` and `differences` to `path` as JSON: each warning's
/// kind and message, each difference's channel, record times and names too
/// ("-": to `out`).
Result<Done> WriteWarningsJson(const std::string& path, const Warnings& warnings,
                               const PlayedDifferences& differences, std::ostream& out);
