#include "app/dialogs/TerminalType.h"

// Alone in this file: the database's header defines a great many lower-case macros.
#include <curses.h>
#include <term.h>

bool TerminalTypeKnown(int descriptor) {
  int found = 0;
  if (setupterm(nullptr, descriptor, &found) != OK) return false;
  // Only asked: the session curses starts makes its own.
  del_curterm(cur_term);
  return true;
}
