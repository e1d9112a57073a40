/*
 * Deals with a text that no handler took. A single character is a dialling key on the call screen
 * and typing elsewhere; typed characters then go on to the same report test as longer texts, which
 * speaks, stores, announces and logs them.
 */
#include "command/InvalidCommand.h"

#include "command/CommandText.h"
#include "platform/forms/TextBox.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr std::string_view kPhoneKeys = "|0|1|2|3|4|5|6|7|8|9|#|*|";
constexpr std::string_view kQuietTexts = "IDLEEND, TIMER, ONLINE, OFFLINE, SLIDER";

template <typename... Args, typename Fn>
void Call(const Fn& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

void InsertAtCaret(platform::TextBox& box, const std::string& character) {
  const int caret = box.SelStart();
  box.SetSelStart(caret);  // clears any selection: the character is inserted
  box.SetSelText(character);
  box.SetSelStart(caret + 1);
}

void TypeCharacter(std::string& Cmd, const ScreenHandle& Screen) {
  CommandState& cs = app().command;
  // Cmd itself changes, so the text box, the keystroke and the report test all see the comma.
  if (Cmd == "." && cs.OSKTarget == "tune" && app().shell.DecimalComma) Cmd = ",";
  platform::TextBox* line = Screen ? TextBoxAt(*Screen, 0) : nullptr;
  if (line && line->Visible()) InsertAtCaret(*line, Cmd);
  // A state of 1 lasts for one character; other values stay.
  if (cs.ShiftState == 1) cs.ShiftState = 0;
  if (cs.OSKTarget == "apposk" && Screen && !Screen->AppName.empty()) Call(cs.Hooks.SendKeystrokeToApp, Cmd);
}

void Report(const std::string& Cmd) {
  CommandState& cs = app().command;
  Call(cs.Hooks.SpeakText, Cmd, false);
  app().shell.Variables.Remove("commandinvalid");
  app().shell.Variables.Set("commandinvalid", Cmd);
  cs.CommandQueue.AddFirst("\"ONCOMMANDINVALID\"");
  WriteDebugLog("Command not executed: " + cmdtext::MaskBare(Cmd));
}

}  // namespace

bool ExemptFromReport(std::string_view text) {
  // Any substring of the list is quiet, even the empty text: "E" is exempt, "a" is not. The "ON"
  // rule also keeps "ONCOMMANDINVALID" from reporting itself without end.
  return text.starts_with("ON") || kQuietTexts.find(text) != std::string_view::npos;
}

void EndOfChainCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  // The length is compared in bytes, so one character of several bytes still counts as typed.
  if (!Cmd.empty() && cmdtext::FirstCharLength(Cmd) == Cmd.size()) {
    if (app().screen.CurScreen == "call_out.skin") {
      if (Cmd.find('|') == std::string::npos && kPhoneKeys.find("|" + Cmd + "|") != std::string_view::npos) {
        Call(app().command.Hooks.SendPhoneKey, Cmd);
        // The tone shows on the call screen at once, not at its next tick.
        if (SkinForm* form = Screen.Get()) Call(app().screen.Hooks.UpdateScreen, *form);
      }
      return;
    }
    TypeCharacter(Cmd, Screen);
  }
  if (!ExemptFromReport(Cmd)) Report(Cmd);
}

}  // namespace dw
