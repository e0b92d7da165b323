#include "module/model/EditEvent.h"

void CopyEvent(EditEvent* copy, const EditEvent* source) {
  *copy = *source;
  ListMarkUnlinked(copy);  // the links were the source's
  ListInit(&copy->subEvents);
}
