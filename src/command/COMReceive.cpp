#include "command/COMReceive.h"

#include <optional>
#include <vector>

#include "command/CommandText.h"
#include "command/Exec.h"
#include "platform/loop/Timer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/MainWindowHook.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// Tuner reports; true when the text was one (the call then ends).
bool TunerReport(const std::string& Text) {
  RadioLink& radio = app().screen.Services.radio;
  RefreshLink& refresh = app().screen.Services.refresh;
  if (Text.starts_with("rfreq;")) {
    std::string rest;
    for (char c : Text.substr(6))
      if (c != ',' && c != '.') rest += c;
    // A frequency that does not fit the 16-bit value leaves it as it is.
    if (const std::optional<int16_t> freq = num::ToInt16(num::LeadingNumber(rest))) app().radio.RadioFreq = *freq;
    Step("COMReceive", [] {
      const ScreenHandle screen = CurrentScreenHandle();
      if (screen && screen.Loaded() && app().screen.Hooks.UpdateScreen) app().screen.Hooks.UpdateScreen(*screen);
    });
    if (app().radio.RadioIsActive && radio.SelectCurrentPreset) Step("COMReceive", radio.SelectCurrentPreset);
    return true;
  }
  if (Text.starts_with("rdsname;")) {
    app().radio.RDSName = Text.substr(8);
    if (refresh.SetLabelByTag) Step("COMReceive", [&] { refresh.SetLabelByTag("rdsname", app().radio.RDSName); });
    return true;
  }
  if (Text.starts_with("rdstext;")) {
    app().radio.RDSText = Text.substr(8);
    if (refresh.SetLabelByTag) Step("COMReceive", [&] { refresh.SetLabelByTag("rdstext", app().radio.RDSText); });
    return true;
  }
  if (Text.starts_with("rstereo;")) {
    app().radio.RadioStereo = num::LeadingNumber(Text.substr(8)) > 0;
    return true;
  }
  return false;
}

std::string LabelText(const std::string& code, const std::string& format) {
  const auto& hook = app().command.Hooks.LabelText;
  return hook ? hook(code, format) : std::string();
}

// The answer to one request ("request;caption;code[;format]" or
// "request;caption;INDICATOR;code"), sent to the caption's window.
void AnswerRequest(std::string_view request, ScreenHandle screen) {
  const std::vector<std::string_view> fields = text::SplitAt(request, ';');
  std::string answer;
  if (fields.size() == 4 && text::IEquals(fields[2], "INDICATOR")) {
    const auto& hook = app().screen.Hooks.GetIndicatorState;
    const std::string state = hook ? hook(std::string(fields[3]), screen) : std::string();
    answer = std::string(fields[3]) + "||" + (state == "True" ? "ON" : state == "False" ? "OFF" : state);
  } else if (fields.size() == 3) {
    answer = LabelText(text::ToLower(fields[2]), "");
  } else if (fields.size() == 4) {
    answer = LabelText(text::ToLower(fields[2]), "\"" + std::string(fields[3]) + "\"");
  }
  // Fewer fields name no code, more are not a request form: no answer.
  if (answer.empty()) return;
  if (const auto& send = app().screen.Services.shell.SendCopyData)
    send(std::string(fields[1]), std::string(fields[2]) + "||" + answer);
}

}  // namespace

void COMReceive(std::string& Text) {
  // A number to dial is private: only it is masked, the rest shows as sent.
  WriteDebugLog("COMReceive: " + cmdtext::MaskDialNumbers(Text));
  if (TunerReport(Text)) return;
  if (!Text.starts_with("car2pc;")) WriteDebugLog("SDK command: " + cmdtext::MaskDialNumbers(Text));
  MainWindowState& com = app().com;
  // A shutdown is pending: the text is dropped.
  if (com.TimerOut && com.TimerOut->Enabled()) return;

  RunForOtherProgram([&] {
    const ScreenHandle screen = CurrentScreenHandle();
    for (;;) {
      if (Text.size() >= 8 && text::IEquals(std::string_view(Text).substr(0, 8), "request;")) {
        const std::size_t bar = Text.find("||");
        const std::string request = Text.substr(0, bar);
        Text = bar == std::string::npos ? std::string() : Text.substr(bar + 2);
        Step("COMReceive", [&] { AnswerRequest(request, screen); });
        continue;
      }
      if (Text.empty()) break;
      // Commands that only set something leave the window where it is.
      if (!(Text.size() >= 3 && text::IEquals(std::string_view(Text).substr(0, 3), "set"))) {
        Step("COMReceive", [&] {
          if (screen && screen.Loaded() && app().screen.Services.shell.SetForeground)
            app().screen.Services.shell.SetForeground(screen->hWnd());
        });
      }
      Step("COMReceive", [&] { Exec("\"" + Text + "\"", screen); });
      break;
    }
  });
}

void RunForOtherProgram(const std::function<void()>& work) {
  MainWindowState& com = app().com;
  // Inside another program's work already: that one hands the shutdown on.
  const bool outermost = com.Tag.empty();
  if (outermost) com.Tag = "SDK";
  work();
  if (!outermost) return;
  // A command asked to shut down: the shutdown runs from TimerOut once no
  // outside message is handled any more.
  if (com.Tag == "BYE") {
    UnhookWindow();
    app().command.CommandQueue.Clear();
    if (com.TimerOut) com.TimerOut->SetEnabled(true);
  }
  com.Tag.clear();
}

}  // namespace dw
