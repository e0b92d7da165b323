/*
 * Compares the channels the project plays with those the list plays, then appends what a check of
 * the project's reels finds.
 */
#include "app/verify/VerifyList.h"

#include "app/verify/ListPlays.h"
#include "app/verify/SharedReels.h"
#include "app/verify/TimelinePlays.h"

PlayedDifferences VerifyList(const ProjectOutline& project, const GvgSection& list, const GvgSection* bReel,
                             const CompareContext& context) {
  PlayedDifferences differences =
      ComparePlays(TimelinePlays(project, context.effectNames),
                   ListPlays(list, bReel, context.startFrame, context.codes), context);
  // Takes the project alone, so these can appear even when the list matches the timeline.
  PlayedDifferences shared = SharedReels(project);
  differences.insert(differences.end(), shared.begin(), shared.end());
  return differences;
}
