#include "module/edl/NodeTexts.h"

#include "module/host/HostServices.h"

namespace {
constexpr int16_t kChannelList = 4002;
constexpr char kAuxReel[] = "AUX";
}  // namespace

void ReelText(const EditEvent* node, char* text) {
  const char* name = node->reelName[0] == '\0' ? kAuxReel : node->reelName;
  // reelName holds at most 15 characters; the bound keeps an unterminated one in its field.
  int32_t i = 0;
  for (; i < kReelTextBytes - 1 && name[i] != '\0'; ++i) text[i] = name[i];
  text[i] = '\0';
}

void ChannelText(int16_t channels, char* text) {
  // One entry per mask 0 to 31, from entry 1.
  Host().GetListString(text, kChannelList, static_cast<int16_t>(channels + 1));
}
