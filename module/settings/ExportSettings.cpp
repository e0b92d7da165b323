/*
 * Maps a frame rate to its timebase code, -1 for others.
 */
#include "module/settings/ExportSettings.h"

int16_t TimebaseOf(int16_t frameRate) {
  switch (frameRate) {
    case 30:
      return 1;
    case 25:
      return 0;
    case 24:
      return 2;
    default:
      return -1;
  }
}
