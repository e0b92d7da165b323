/*
 * Decides whether an export's audio follows the picture, and afterwards keeps a decision taken
 * from the timeline out of the remembered settings. ChooseAudio fills in the open answer; after
 * the run, KeepRememberedAudio takes its result together with the choices remembered beforehand.
 */
#include "app/cli/AudioChoice.h"

std::optional<int> TimelineAudioChoice(const TimelineDefaults& defaults) {
  // Audio alone has no picture to follow: the choice stays the user's.
  if (!defaults.hasAudio || !defaults.hasVideo) return std::nullopt;
  return defaults.audioDifferences.empty() ? kAudioFollows : kAudioSeparately;
}

AudioChoice ChooseAudio(DialogAnswers* answers, const TimelineDefaults& defaults, Warnings* warnings) {
  const std::vector<std::string>& places = defaults.audioDifferences;
  if (answers->audioProcessing) {
    // A given answer yields an empty choice, which later makes KeepRememberedAudio leave the
    // settings alone.
    if (*answers->audioProcessing != kAudioFollows) return {};
    for (const std::string& place : places) {
      warnings->push_back({"audio-edit", place + ": audio follows video writes this audio edit with its "
                                                 "picture's edit, not as the timeline has it"});
    }
    return {};
  }
  // Audio alone has no picture to follow: the choice stays the user's.
  AudioChoice choice;
  choice.inferred = TimelineAudioChoice(defaults);
  if (!choice.inferred) return {};
  if (places.empty()) {
    choice.line = "audio follows video: following the picture changes none of the timeline's audio edits";
  } else {
    bool one = places.size() == 1;
    choice.line = "audio separately: at " + std::to_string(places.size()) + (one ? " place" : " places") +
                  " the timeline's audio edits differ from its video";
  }
  answers->audioProcessing = choice.inferred;
  return choice;
}

void KeepRememberedAudio(SettingsStore& settings, const AudioChoice& choice,
                         const std::optional<EdlOutputChoices>& before) {
  std::optional<EdlOutputChoices> now = settings.RememberedChoices();
  // A stored value other than the inferred one was chosen otherwise and stays. With 2 inferred and
  // 1 remembered before, a stored 2 goes back to 1.
  if (!choice.inferred || !now || now->audioProcessing != *choice.inferred) return;
  int16_t kept = before ? before->audioProcessing : kDefaultChoices.audioProcessing;
  if (now->audioProcessing == kept) return;
  // Only the audio field is put back; the run's other choices stay remembered.
  now->audioProcessing = kept;
  std::vector<uint8_t> record = EncodeChoices(*now);
  settings.WriteRecord(kChoicesCode, kChoicesType, kChoicesNumber, record.data(),
                       static_cast<int32_t>(record.size()));
}
