#include "phone/CallsWords.h"

#include <string>

#include "command/CommandFields.h"
#include "phone/Calls.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"

namespace dw {
namespace {

constexpr const char* kSaveNumberScreen = "choose_save_number.skin";

// A word that runs one call operation and ends.
StageHandler CallWord(void (*operation)()) {
  return [operation](std::string&, ScreenHandle, bool&) {
    Step("Exec", operation);
    return StageResult::Done;
  };
}

// A number word: on the screen that saves a typed number it names the
// contact field the number goes to; elsewhere it dials that field.
StageHandler NumberWord(std::string field) {
  return [field = std::move(field)](std::string&, ScreenHandle, bool&) {
    if (app().screen.CurScreen == kSaveNumberScreen)
      StepCall("ChooseOrSaveNumber", app().command.Hooks.ChooseOrSaveNumber, field);
    else
      Step("Exec", [&] { DialNumber(field, ""); });
    return StageResult::Done;
  };
}

StageResult DialVerbCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  Step("Exec", [&] { DialNumber("bycommand", fields[1]); });
  return StageResult::None;
}

}  // namespace

void RegisterCallWords(WordTable& words) {
  for (const char* field : {"home", "work", "mobil", "fax", "other"})
    words.Add("number_" + std::string(field) + "_rozed", NumberWord(field));
  words.Add("number_manual_rozed", [](std::string&, ScreenHandle, bool&) {
    Step("Exec", [] { DialNumber("manual", ""); });
    return StageResult::Done;
  });
  words.Add("dial_rozed", CallWord([] { DialNumber("", ""); }));
  words.Add("accept_call_rozed", CallWord([] { DialNumber("", ""); }));
  words.Add("hangup_call_rozed", CallWord(HangUp));
  words.Add("ignore_call_rozed", CallWord(IgnoreCall));
}

void RegisterCallArgsWords(WordTable& verbs) {
  verbs.Add("dial_rozed", DialVerbCommand);
  verbs.Add("rozed_dial", DialVerbCommand);
}

}  // namespace dw
