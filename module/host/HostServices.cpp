/*
 * Holds the single host pointer that BindHost sets and Host() dereferences; binding comes first.
 */
#include "module/host/HostServices.h"

#include <cassert>

namespace {
HostServices* gHost = nullptr;
}  // namespace

HostServices& Host() {
  assert(gHost != nullptr && "the host binds itself before calling the module");
  return *gHost;
}

void BindHost(HostServices* host) { gHost = host; }
