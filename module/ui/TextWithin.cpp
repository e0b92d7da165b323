/*
 * Bounded string copy built on the host's length and copy services.
 */
#include "module/ui/TextWithin.h"

#include "module/host/HostServices.h"

// Capacity must be at least 1; with 4, "ABCDE" becomes "ABC".
void CopyTextWithin(char* destination, const char* source, int32_t capacity) {
  HostServices& host = Host();
  int32_t length = host.lstrlen(source);
  if (length > capacity - 1) length = capacity - 1;
  host.CopyBytes(source, destination, length);
  destination[length] = '\0';
}
