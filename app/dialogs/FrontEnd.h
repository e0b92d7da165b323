#pragma once
// What a person sees of our host: alerts, message boxes, Save-as questions,
// the modal dialogs and the wipe-code editor. The headless command line, the
// scripted test user and the terminal form each implement it. Texts are
// UTF-8, except inside a dialog, whose controls hold the module's 8-bit text.

#include <cstdint>
#include <optional>
#include <string>

#include "app/dialogs/OutputRole.h"

class ModalDialog;
class WipeCodeTable;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  /// A modal alert with `buttons` buttons (1 or 2); the 1-based button pressed.
  virtual int Alert(const std::string& text, int buttons) = 0;
  /// A message box; `style` holds the icon bits.
  virtual void Message(const std::string& text, const std::string& caption, uint16_t style) = 0;
  /// A Save-as question for the output of `role`; the chosen path, or
  /// nothing when cancelled.
  virtual std::optional<std::string> AskSaveFileName(OutputRole role, const std::string& prompt,
                                                     const std::string& defaultName) = 0;
  /// Lets the user work in a modal dialog until its procedure ends it;
  /// returning while it is still open is closing its window.
  virtual void RunDialog(ModalDialog& dialog) = 0;
  /// Lets the user edit the wipe codes; true when the table was changed
  /// and is to be kept, false when it is as it was.
  virtual bool EditWipeCodes(WipeCodeTable& table) = 0;
};
