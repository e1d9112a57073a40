#include "playback/SpeechWords.h"

#include <vector>

#include "command/CommandFields.h"
#include "command/words/ScreenChangeSteps.h"
#include "playback/speech/TextSpeaker.h"
#include "shell/App.h"

namespace dw {

StageResult SayCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() > 1) SpeakText(f[1], true);
  return StageResult::None;
}

StageResult TalkCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  auto* voice = dynamic_cast<TextSpeaker*>(app().startup.SpeechVoice.get());
  // The newer engine is asked not to hold the program while it speaks.
  if (f.size() > 1 && voice) voice->Speak(f[1], app().shell.sapi5 ? 1 : 0);
  return StageResult::None;
}

}  // namespace dw
