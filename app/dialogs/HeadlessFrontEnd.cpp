/*
 * Plays the user of the module's dialogs from the export options alone. Failed checks and edits
 * end in Refuse, which stores the first reason in refusal_. RunDialog reads that before it touches
 * the dialog, makes the edits in the order MakeEdits gives, presses OK, and cancels a dialog that
 * is still open. Save-as questions are told apart only by the counter questions_, so the EDL's
 * must come before the B-reel's. Text goes from UTF-8 to the dialog's 8-bit set on the way in and
 * back again for messages.
 */
#include "app/dialogs/HeadlessFrontEnd.h"

#include <utility>

#include "app/dialogs/DialogManager.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

// Controls of the module's EDL Output dialog (its resource 100).
constexpr int16_t kOk = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kTitle = 10;
constexpr int16_t kStart = 11;
constexpr int16_t kFrameRate = 13;
constexpr int16_t kDropFrame = 14;
constexpr int16_t kAudioProcessing = 15;
constexpr int16_t kLevelNotes = 16;
constexpr int16_t kCreateBRoll = 17;
constexpr int16_t kSeparateFile = 18;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

/// Makes a check box show `checked`, clicking it when it must change; false
/// when it must change and a person could not click it.
bool MakeBoxShow(ModalDialog& dialog, int16_t box, bool checked) {
  const DialogControl* control = dialog.Control(box);
  // A box that already shows the wanted state is left alone and counts as success, even if it
  // could not be clicked. A missing control falls through to Click, whose answer decides.
  if (control != nullptr && (control->check != 0) == checked) return true;
  return dialog.Click(box);
}

bool HasLeadByte(const std::string& text) {
  for (char c : text) {
    // The cast passes a byte such as 0xE9 as 233, not as a negative number where char is signed.
    if (IsLeadByte(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

std::string ControlText(const ModalDialog& dialog, int16_t id) {
  const DialogControl* control = dialog.Control(id);
  return control == nullptr ? "" : Utf8From1252(control->text);
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(ExportOptions options, std::ostream& messages)
    : options_(std::move(options)), messages_(messages) {
  // A bad option does not stop construction: the reason waits in refusal_, and RunDialog then
  // cancels without making an edit.
  if (options_.start && !ParseTimecode(*options_.start)) {
    Refuse("--start " + Quoted(*options_.start) + " is not a time code (HH:MM:SS:FF, such as 01:00:00:00)");
  }
  if (options_.title && !Utf8To1252(*options_.title)) Refuse("--title is not valid UTF-8");
  if (options_.title) {
    if (auto control = FirstControlCharacter(*options_.title)) {
      Refuse("--title " + QuoteForMessage(*options_.title) + " holds the control character " + *control +
             ", which no text of an EDL may");
    }
  }
}

bool HeadlessFrontEnd::Refuse(const std::string& reason) {
  if (refusal_.empty()) refusal_ = reason;
  return false;
}

int HeadlessFrontEnd::Alert(const std::string& text, int buttons) {
  // A one-button alert refuses what was answered (a Save-as path the host
  // holds); no one is here to choose again.
  if (buttons == 1) {
    // The text becomes the refusal, unless an earlier reason stands, and is not written to
    // messages_.
    Refuse(text);
    return 1;
  }
  messages_ << text << "\n";
  return 1;
}

void HeadlessFrontEnd::Message(const std::string& text, const std::string& caption, uint16_t) {
  messages_ << caption << ": " << text << "\n";
}

std::optional<std::string> HeadlessFrontEnd::AskSaveFileName(const std::string&,
                                                             const std::string& defaultName) {
  // Counted on every call, also one that ends in a refusal. Every question after the first is
  // taken as the B-reel's.
  if (++questions_ == 1) return options_.output.value_or(defaultName);
  // Looked at before the "-" case below, so a B-reel file named by the user works even when the
  // EDL goes to standard output.
  if (options_.bReelOutput) return options_.bReelOutput;
  if (!options_.output) return defaultName;
  // The B-reel file goes beside the EDL that was asked for.
  if (*options_.output != "-") return *options_.output + ".BREEL";
  Refuse(
      "-o - writes the EDL to standard output; give the B-reel list a file with --b-reel-output FILE, "
      "or add --b-roll-inline");
  return std::nullopt;
}

void HeadlessFrontEnd::RunDialog(ModalDialog& dialog) {
  if (refusal_.empty() && MakeEdits(dialog)) {
    dialog.Click(kOk);
    // If an alert raised during OK has already refused, its reason stays and this more general one
    // is dropped.
    if (!dialog.Ended()) Refuse(WhyStillOpen(dialog));
  }
  // Covers an earlier refusal, a failed edit and an OK that left the dialog open. Ended() is asked
  // again so that a dialog closed by OK gets no Cancel.
  if (!dialog.Ended()) dialog.Click(kCancel);
}

bool HeadlessFrontEnd::MakeEdits(ModalDialog& dialog) {
  // The chain stops at the first edit that fails. SetBRoll must run before SetSeparateFile,
  // because the separate-file choice needs B-roll switched on.
  return EnterTitle(dialog) && EnterStart(dialog) && SetDropFrame(dialog) &&
         Pick(dialog, kAudioProcessing, options_.audioProcessing, "--audio") &&
         Pick(dialog, kLevelNotes, options_.levelNotes, "--level-notes") && SetBRoll(dialog) &&
         SetSeparateFile(dialog);
}

bool HeadlessFrontEnd::EnterTitle(ModalDialog& dialog) {
  if (!options_.title) return true;
  // Converted before typing because the field's limit counts 8-bit text: é is two bytes in UTF-8
  // but one in Windows-1252. The constructor has refused invalid UTF-8, so the empty fallback is
  // not reached from RunDialog.
  std::string title = Utf8To1252(*options_.title).value_or("");
  if (dialog.Type(kTitle, title)) return true;
  const DialogControl* edit = dialog.Control(kTitle);
  if (edit == nullptr) return Refuse("the dialog has no title to type --title into");
  return Refuse("--title has " + std::to_string(title.size()) + " characters; the EDL title holds at most " +
                std::to_string(edit->textLimit));
}

bool HeadlessFrontEnd::EnterStart(ModalDialog& dialog) {
  if (!options_.start || dialog.Type(kStart, *options_.start)) return true;
  return Refuse("--start " + Quoted(*options_.start) + " is longer than the start time code field takes");
}

bool HeadlessFrontEnd::SetDropFrame(ModalDialog& dialog) {
  // Asking for the state the box already shows succeeds at any frame rate; the refusal below is
  // for a change that could not be made.
  if (!options_.dropFrame || MakeBoxShow(dialog, kDropFrame, *options_.dropFrame)) return true;
  std::string option = *options_.dropFrame ? "--drop-frame" : "--no-drop-frame";
  return Refuse(option + " cannot be chosen: the frame rate of this project is " +
                ControlText(dialog, kFrameRate) +
                ", and Drop Frame can be changed at 30fps only (it shows the remembered choice)");
}

bool HeadlessFrontEnd::SetBRoll(ModalDialog& dialog) {
  if (!options_.bRoll || MakeBoxShow(dialog, kCreateBRoll, *options_.bRoll)) return true;
  return Refuse(std::string(*options_.bRoll ? "--b-roll" : "--no-b-roll") +
                " cannot be chosen in the dialog");
}

bool HeadlessFrontEnd::SetSeparateFile(ModalDialog& dialog) {
  if (!options_.bRollInSeparateFile || MakeBoxShow(dialog, kSeparateFile, *options_.bRollInSeparateFile)) {
    return true;
  }
  std::string option = *options_.bRollInSeparateFile ? "--b-roll-file" : "--b-roll-inline";
  // When the options contradict each other, that is the reason given; otherwise the remembered
  // B-roll choice is blamed.
  if (options_.bRoll && !*options_.bRoll) return Refuse(option + " cannot be used with --no-b-roll");
  return Refuse(option + " needs B-roll, which the remembered choices have off: add --b-roll");
}

bool HeadlessFrontEnd::Pick(ModalDialog& dialog, int16_t combo, const std::optional<int>& choice,
                            const char* option) {
  if (!choice) return true;
  // Choices count from 1 and combo items from 0, so choice 3 picks item 2. The upper bound keeps
  // the cast in range: without it 65537 would become item 0 and silently pick the first.
  if (*choice >= 1 && *choice <= 0x7FFF && dialog.Choose(combo, static_cast<int16_t>(*choice - 1)))
    return true;
  const DialogControl* control = dialog.Control(combo);
  size_t offered = control == nullptr ? 0 : control->items.size();
  return Refuse(std::string(option) + ": choice " + std::to_string(*choice) + " is not offered (1 to " +
                std::to_string(offered) + ")");
}

std::string HeadlessFrontEnd::WhyStillOpen(const ModalDialog& dialog) const {
  const DialogControl* title = dialog.Control(kTitle);
  // Reads the title in the dialog, not the option, since without --title the dialog holds one
  // taken from the project's name.
  if (title != nullptr && HasLeadByte(title->text)) {
    std::string source = options_.title ? "--title " + Quoted(*options_.title)
                                        : "the title taken from the project's name, " +
                                              Quoted(Utf8From1252(title->text)) + ",";
    return source +
           " has a character outside the EDL's 8-bit character set (Windows-1252); the dialog does not "
           "accept it";
  }
  return "the EDL Output dialog did not accept these choices";
}

bool HeadlessFrontEnd::EditWipeCodes(WipeCodeTable& table) {
  messages_ << "wipe codes (index code):\n";
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) messages_ << "  " << i << " " << table.Code(i) << "\n";
  // Nothing was edited, so the caller has no changed table to keep.
  return false;
}

void HeadlessFrontEnd::FileFinished(const std::string& path) { finished_.push_back(path); }
