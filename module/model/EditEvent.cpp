#include "module/model/EditEvent.h"

void CopyEvent(EditEvent* copy, const EditEvent* source) {
  *copy = *source;
  ListInit(&copy->subEvents);
}
