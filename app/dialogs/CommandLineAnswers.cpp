/*
 * Plays the command line's answers into the EDL Output dialog through the calls a user's actions
 * would make, and answers the Save-as questions. CheckAnswers needs no dialog and judges what the
 * text alone can show, so it belongs before the rest. MakeDialogEdits then runs one small function
 * per option, each doing nothing when its option was not given, and stops at the first refusal.
 * WhyStillOpen is for afterwards, when OK has not closed the dialog.
 */
#include "app/dialogs/CommandLineAnswers.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/dialogs/DialogManager.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"
#include "module/host/EdlOutputDialog.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

/// Makes a check box show `checked`, clicking it when it must change; false
/// when it must change and a person could not click it.
bool MakeBoxShow(ModalDialog& dialog, int16_t box, bool checked) {
  const DialogControl* control = dialog.Control(box);
  // A box that already shows the wanted state passes even when it is disabled, so asking for what
  // is set anyway is no error.
  if (control != nullptr && (control->check != 0) == checked) return true;
  return dialog.Click(box);
}

bool HasLeadByte(const std::string& text) {
  for (char c : text) {
    if (IsLeadByte(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

std::string ControlText(const ModalDialog& dialog, int16_t id) {
  const DialogControl* control = dialog.Control(id);
  return control == nullptr ? "" : Utf8From1252(control->text);
}

Result<Done> EnterTitle(ModalDialog& dialog, const DialogAnswers& answers) {
  if (!answers.title) return Done{};
  // The empty fallback is for a title that does not convert; CheckAnswers, called first, refuses
  // such a title with a message of its own.
  std::string title = Utf8To1252(*answers.title).value_or("");
  if (dialog.Type(kTitleEdit, title)) return Done{};
  const DialogControl* edit = dialog.Control(kTitleEdit);
  if (edit == nullptr) return InputFailure("the dialog has no title to type --title into");
  // The size is counted after the conversion to Windows-1252, as Type counts it against the limit:
  // an accented letter of two bytes in UTF-8 counts once.
  return InputFailure("--title has " + std::to_string(title.size()) +
                      " characters; the EDL title holds at most " + std::to_string(edit->textLimit));
}

Result<Done> EnterStart(ModalDialog& dialog, const DialogAnswers& answers) {
  if (!answers.start || dialog.Type(kStartTimeEdit, *answers.start)) return Done{};
  return InputFailure("--start " + Quoted(*answers.start) +
                      " is longer than the start time code field takes");
}

Result<Done> SetDropFrame(ModalDialog& dialog, const DialogAnswers& answers) {
  // The box is clicked only when it must change, so --drop-frame is accepted at any frame rate if
  // the box is already checked.
  if (!answers.dropFrame || MakeBoxShow(dialog, kDropFrameBox, *answers.dropFrame)) return Done{};
  std::string option = *answers.dropFrame ? "--drop-frame" : "--no-drop-frame";
  return InputFailure(option + " cannot be chosen: the frame rate of this project is " +
                      ControlText(dialog, kFrameRateText) +
                      ", and Drop Frame can be changed at 30fps only (it shows the remembered choice)");
}

Result<Done> Pick(ModalDialog& dialog, int16_t combo, const std::optional<int>& choice, const char* option) {
  if (!choice) return Done{};
  // Choices count from 1, combo items from 0. The upper bound keeps the cast exact: 65537 less 1
  // would otherwise narrow to 0 and pick the first item.
  if (*choice >= 1 && *choice <= 0x7FFF && dialog.Choose(combo, static_cast<int16_t>(*choice - 1))) {
    return Done{};
  }
  const DialogControl* control = dialog.Control(combo);
  size_t offered = control == nullptr ? 0 : control->items.size();
  return InputFailure(std::string(option) + ": choice " + std::to_string(*choice) + " is not offered (1 to " +
                      std::to_string(offered) + ")");
}

Result<Done> PickAudio(ModalDialog& dialog, const DialogAnswers& answers) {
  return Pick(dialog, kAudioProcessingCombo, answers.audioProcessing, "--audio");
}

Result<Done> PickLevelNotes(ModalDialog& dialog, const DialogAnswers& answers) {
  return Pick(dialog, kLevelNotesCombo, answers.levelNotes, "--level-notes");
}

Result<Done> SetBRoll(ModalDialog& dialog, const DialogAnswers& answers) {
  if (!answers.bRoll || MakeBoxShow(dialog, kCreateBRollBox, *answers.bRoll)) return Done{};
  return InputFailure(std::string(*answers.bRoll ? "--b-roll" : "--no-b-roll") +
                      " cannot be chosen in the dialog");
}

Result<Done> SetSeparateFile(ModalDialog& dialog, const DialogAnswers& answers) {
  if (!answers.bRollInSeparateFile || MakeBoxShow(dialog, kSeparateFileBox, *answers.bRollInSeparateFile)) {
    return Done{};
  }
  std::string option = *answers.bRollInSeparateFile ? "--b-roll-file" : "--b-roll-inline";
  // Advice to add --b-roll would make no sense to someone who has just given --no-b-roll, so that
  // case is told apart first.
  if (answers.bRoll && !*answers.bRoll) return InputFailure(option + " cannot be used with --no-b-roll");
  return InputFailure(option + " needs B-roll, which the remembered choices have off: add --b-roll");
}

}  // namespace

Result<Done> CheckAnswers(const DialogAnswers& answers) {
  // Only the form is judged here; whether the text fits the field is left to EnterStart.
  if (answers.start && !ParseTimecode(*answers.start)) {
    return InputFailure("--start " + Quoted(*answers.start) +
                        " is not a time code (HH:MM:SS:FF, such as 01:00:00:00)");
  }
  if (!answers.title) return Done{};
  if (!Utf8To1252(*answers.title)) return InputFailure("--title is not valid UTF-8");
  if (auto control = FirstControlCharacter(*answers.title)) {
    return InputFailure("--title " + QuoteForMessage(*answers.title) + " holds the control character " +
                        *control + ", which no text of an EDL may");
  }
  return Done{};
}

Result<Done> MakeDialogEdits(ModalDialog& dialog, const DialogAnswers& answers) {
  using Edit = Result<Done> (*)(ModalDialog&, const DialogAnswers&);
  // SetBRoll stands before SetSeparateFile, whose message takes the B-roll box to be settled
  // already. Edits made before a failure stay in the dialog; nothing is undone.
  static constexpr Edit kEdits[] = {EnterTitle,     EnterStart, SetDropFrame,   PickAudio,
                                    PickLevelNotes, SetBRoll,   SetSeparateFile};
  for (Edit edit : kEdits) {
    Result<Done> made = edit(dialog, answers);
    if (!Succeeded(made)) return made;
  }
  return Done{};
}

std::string WhyStillOpen(const ModalDialog& dialog, const DialogAnswers& answers) {
  const DialogControl* title = dialog.Control(kTitleEdit);
  // Looks at the dialog's text and not at the answer, so a title that came from the project's name
  // is caught too.
  if (title != nullptr && HasLeadByte(title->text)) {
    std::string source =
        answers.title ? "--title " + Quoted(*answers.title)
                      : "the title taken from the project's name, " + Quoted(Utf8From1252(title->text)) + ",";
    return source +
           " has a character outside the EDL's 8-bit character set (Windows-1252); the dialog does not "
           "accept it";
  }
  return "the EDL Output dialog did not accept these choices";
}

Result<std::string> SaveAsAnswer(const ExportOptions& options, OutputRole role, const std::string& offered) {
  if (role != OutputRole::kBReelList) return options.output.value_or(offered);
  if (options.bReelOutput) return *options.bReelOutput;
  if (!options.output) return offered;
  // The B-reel file goes beside the EDL that was asked for, when that is a
  // file: a device or standard output has no name to put a file beside.
  std::error_code error;
  // The overload with an error code reports a failed lookup in its result instead of throwing.
  std::filesystem::file_status status = std::filesystem::status(*options.output, error);
  // A name that does not exist yet passes, and so does one whose status cannot be read, because
  // exists is false for an unknown status. An existing directory or device does not pass.
  bool file = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
  // An output of show.edl gives show.edl.BREEL. The name "-" needs its own test because the lookup
  // above treats it as an ordinary file name and, finding no such file, lets it pass.
  if (*options.output != "-" && file) return *options.output + ".BREEL";
  std::string edl = *options.output == "-" ? "-o - writes the EDL to standard output"
                                           : "-o " + QuoteForMessage(*options.output) + " is no regular file";
  return InputFailure(
      edl +
      "; give the B-reel list a file with --b-reel-output FILE, or put it in the EDL for this run with "
      "--b-roll-inline --no-remember");
}
