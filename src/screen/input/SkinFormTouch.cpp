// Touch input on a screen: the touch-down on buttons, the jog wheel, labels
// and indicators; the release that hands a pressed button's command to the
// dispatcher; the double tap; the heartbeat's forced release; and the label
// controls passing their pointer events on to the form.
#include <string>
#include <string_view>

#include "command/Exec.h"
#include "draw/TouchWheel.h"
#include "draw/GestureOverlay.h"
#include "platform/forms/Control.h"
#include "platform/Runtime.h"
#include "screen/input/IndexedPointerEvents.h"
#include "screen/ItemFields.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

namespace {

constexpr int kDownLayer = 1;
constexpr std::string_view kPressEvent = "ONBTNPRESS||";

// Characters 2 to 7 of a command read "SLIDER": a slider's touch area.
bool IsSliderCommand(const std::string& upper) { return upper.size() >= 7 && upper.compare(1, 6, "SLIDER") == 0; }

// A character code of a keyboard key as text (codes up to 255 are the
// Windows code page's).
std::string CharacterOf(int code) {
  if (code > 0 && code <= 255) return text::DecodeBytes(std::string(1, static_cast<char>(code)));
  std::string out;
  if (code > 255) text::AppendUtf8(out, static_cast<char32_t>(code));
  return out;
}

// The word a focus label sends, or "" for any other tag.
std::string FocusWord(const std::string& tagLower) {
  for (const char* word : {"ctrlright", "ctrlleft", "ctrlup", "ctrldown"})
    if (tagLower == word) return word;
  return {};
}

}  // namespace

SkinForm::PressState SkinForm::Press() const {
  const Parts& parts = *parts_;
  return PressState{parts.PressedCommand, parts.FocusIndex, parts.TouchActive,
                    parts.RepeatTicks, parts.HoldCommand, parts.HoldTicks};
}

// Ends a held button's repeat; the hold command and its count stay, and
// without TouchActive the hold stops counting.
void SkinForm::StopRepeat() {
  Parts& parts = *parts_;
  parts.TouchActive = false;
  parts.PressedCommand.clear();
  parts.RepeatTicks = 0;
}

bool SkinForm::Parts::InWheel(float X, float Y) const {
  if (!owner.ShowTW || !owner.TW) return false;
  // Its right edge is inside, its bottom edge is not.
  const platform::Rect b = owner.TW->Bounds();
  return b.x <= X && X <= static_cast<float>(b.Right64()) && b.y <= Y && Y < static_cast<float>(b.Bottom64());
}

std::string SkinForm::Parts::ButtonText(int i) const {
  const ButtonItem& b = Buttons[static_cast<size_t>(i)];
  const bool key = text::CharCount(b.Command) == 3 && b.NormalChar != 0 && b.ShiftedChar != 0;
  if (!key) return b.Command;
  return text::Quoted(CharacterOf(app().command.ShiftState > 0 ? b.ShiftedChar : b.NormalChar));
}

void SkinForm::Parts::ShowCurrentScreenAgain() {
  Step("Form_MouseDown", [] {
    if (SkinForm* current = CurrentScreen()) current->ShowForm(nullptr, true);
  });
}

void SkinForm::Form_MouseDown(int Button, int Shift, float X, float Y) {
  Parts& parts = *parts_;
  if (Button > 1) return;  // the right and middle buttons do nothing
  Step("Form_MouseDown", [&] { HandleIdle("Form_MouseDown"); });
  if (!AppName.empty() && !AppWindow.empty())
    if (const auto& place = app().screen.Touch.PlaceBehindApp)
      Step("Form_MouseDown", [&] { place(hWnd(), AppName); });
  if (Tag != app().screen.CurScreen) {
    parts.ShowCurrentScreenAgain();
    return;
  }

  parts.PressedCommand.clear();
  for (size_t i = 1; i < parts.Buttons.size(); ++i) {
    if (!parts.InButton(static_cast<int>(i), X, Y)) continue;
    parts.PressButton(static_cast<int>(i));
    break;
  }
  if (parts.InWheel(X, Y))
    Step("Form_MouseDown", [&] { TW->MouseDown(Button, Shift, X - static_cast<float>(TW->Bounds().x), Y - static_cast<float>(TW->Bounds().y)); });
  if (parts.PressedCommand.empty()) {
    for (size_t l = 1; l < parts.Labels.size(); ++l) {
      const LabelItem& label = parts.Labels[l];
      if (!parts.Holds(label.Left, label.Top, label.Width, label.Height, X, Y)) continue;
      parts.TouchLabel(static_cast<int>(l));
      break;
    }
  }
  if (parts.PressedCommand.empty()) {
    for (size_t k = 1; k < parts.Indicators.size(); ++k) {
      const IndicatorItem& ind = parts.Indicators[k];
      if (!parts.Holds(ind.Left, ind.Top, ind.Width, ind.Height, X, Y)) continue;
      parts.TouchIndicator(static_cast<int>(k));
      break;
    }
    parts.PressedCommand.clear();
  }
  // Set last: a heartbeat tick that runs while a command above waits counts
  // nothing for this touch yet.
  parts.RepeatTicks = 0;
  parts.TouchActive = true;
}

void SkinForm::Parts::PressButton(int i) {
  const ButtonItem b = Buttons[static_cast<size_t>(i)];
  PressedCommand = text::ToUpper(b.Command);
  if (b.SecondText.starts_with("&")) {
    Step("Form_MouseDown", [&] { Exec(b.SecondText, owner.self_); });
  } else {
    HoldCommand = b.SecondText.starts_with("@") ? text::ToUpper(b.SecondText) : std::string();
    HoldTicks = 0;
  }
  if (IsSliderCommand(PressedCommand)) {
    if (auto n = num::ToInt16(num::LeadingNumber(b.SecondText))) owner.CurrSlide = *n;
    Step("Form_MouseDown", [&] { PaintHighlightLook(i); });
  } else {
    Step("Form_MouseDown", [&] { PaintButtonLayer(i, kDownLayer); });
  }
  FocusIndex = static_cast<int16_t>(i);
  Step("Form_MouseDown", [&] { RedrawButton(i, true); });
}

void SkinForm::Parts::TouchLabel(int l) {
  const LabelItem label = Labels[static_cast<size_t>(l)];
  if (text::ToLower(label.Code.substr(std::min<size_t>(1, label.Code.size()), 4)) == "temp") {
    // The sensor digit stands before the closing quote.
    const auto n = num::ToInt16(num::LeadingNumber(label.Code.substr(label.Code.size() >= 2 ? label.Code.size() - 2 : 0)));
    if (n && *n >= 1 && *n <= 4) app().shell.TempSensorCelsius[static_cast<size_t>(*n)] ^= true;
    return;
  }
  LabelControl* control = owner.ScrLbl(l);
  if (!control) return;
  const std::string tag = text::ToLower(control->Tag);
  if (tag == "remainingtracktime") {
    control->Tag = "currenttracktime";
  } else if (tag == "currenttracktime") {
    control->Tag = "remainingtracktime";
  } else if (auto swapped = items::SwapAlternatives(control->Tag)) {
    control->Tag = std::move(*swapped);
    LabelItem& item = Labels[static_cast<size_t>(l)];
    if (item.Mode.find(">>") != std::string::npos)
      if (auto inner = items::Unquoted(item.Mode))
        if (auto mode = items::SwapAlternatives(*inner)) item.Mode = text::Quoted(*mode);
  } else if (const std::string word = FocusWord(tag); !word.empty()) {
    Step("Form_MouseDown", [&] { Exec(text::Quoted(word), owner.self_); });
    // Held, the word repeats with the heartbeat like a repeatable button.
    PressedCommand = text::Quoted(word);
  } else if (text::ToLower(label.Code.substr(std::min<size_t>(1, label.Code.size()), 5)) == "exec;") {
    const std::string body = label.Code.size() > 6 ? label.Code.substr(6) : std::string();
    const size_t chain = body.find("||");
    const std::string command = chain != std::string::npos ? body.substr(0, chain) : body.substr(0, body.empty() ? 0 : body.size() - 1);
    Step("Form_MouseDown", [&] { Exec(text::Quoted(command), owner.self_); });
  }
}

// The code of the indicator that shows whether a plug-in is switched on,
// before the plug-in's name.
constexpr std::string_view kPluginSwitch = "pluginmgr|enabled|";

void SkinForm::Parts::TouchIndicator(int k) {
  const auto bare = items::Unquoted(Indicators[static_cast<size_t>(k)].Code);
  std::string code = text::ToLower(bare.value_or(""));
  if (code.ends_with(":b")) code.resize(code.size() - 2);
  PressedCommand = code;

  if (PluginTable* plugins = app().command.Plugins.get()) {
    for (int p = 1; p <= plugins->Count(); ++p) {
      bool active = false;
      Step("Form_MouseDown", [&] { active = plugins->IsActive(p); });
      if (active) Step("Form_MouseDown", [&] { plugins->IndicatorClick(p, code); });
    }
    PressedCommand = code;
  }

  TouchServices& services = app().screen.Touch;
  auto mute = [&](int16_t line) {
    if (services.ApplySpeedMute) Step("Form_MouseDown", [&] { services.ApplySpeedMute(line); });
  };
  auto muteLine = [&](int16_t line) {
    if (line > 0) mute(line);
  };
  auto toggle = [&](const std::function<void()>& player) {
    if (player) Step("Form_MouseDown", player);
  };
  if (code == "wavemute") muteLine(services.MixerWaveLine);
  else if (code == "auxmute") muteLine(services.MixerAuxLine);
  else if (code == "synthmute") muteLine(services.MixerSynthLine);
  else if (code == "linemute") muteLine(services.MixerLineInLine);
  else if (code == "cdmute") muteLine(services.MixerCDLine);
  else if (code == "mastermute") mute(app().shell.mastervolmap);
  else if (code == "repeat" || code == "shuffle" || code == "shufflevideo")
    Step("Form_MouseDown", [&] { Exec(text::Quoted(code), owner.self_); });
  else if (code == "winamppreampmute" || code == "toggleeq") toggle(services.ToggleEQEnabled);
  // The speech switch: spoken output on or off for the rest of the run.
  else if (code == "voice") app().shell.voice = !app().shell.voice;
  // The map's zoom by speed: the switch that shows it turns it on and off.
  else if (code == "mapautozoom") app().shell.mapautozoom = !app().shell.mapautozoom;
  else if (code == "autoeq") toggle(services.ToggleAutoEQ);
  // A plug-in's on/off switch switches the plug-in it shows.
  else if (code.starts_with(kPluginSwitch))
    Step("Form_MouseDown", [&] { Exec(text::Quoted("pluginmgr;toggle|" + bare->substr(kPluginSwitch.size())), owner.self_); });

  // "vol", one separator and a mixer source name.
  if (code.starts_with("vol") && services.FindSource) {
    int16_t line = 0;
    Step("Form_MouseDown", [&] { line = services.FindSource(code.size() > 4 ? code.substr(4) : std::string()); });
    muteLine(line);
  }
  PressedCommand.clear();
}

void SkinForm::Form_MouseUp(int Button, int Shift, float X, float Y) { parts_->Release(Button, Shift, X, Y, false); }

// The heartbeat ends a press that has done its work: the button is painted
// back and the press ends, but nothing runs, wherever the button lies.
void SkinForm::ForcedRelease() { parts_->Release(0, 0, 0, 0, true); }

void SkinForm::Parts::Release(int Button, int Shift, float X, float Y, bool Forced) {
  if (Button >= 2) return;
  Step("Form_MouseUp", [&] { owner.HandleIdle("Form_MouseUp"); });
  std::string pressText;
  const std::string pressed = PressedCommand;
  if (owner.Tag == app().screen.CurScreen) {
    if (InWheel(X, Y) && pressed.empty()) {
      Step("Form_MouseUp", [&] {
        TouchWheel& wheel = *owner.TW;
        wheel.MouseUp(Button, Shift, X - static_cast<float>(wheel.Bounds().x), Y - static_cast<float>(wheel.Bounds().y));
      });
    } else if (!pressed.empty() && !IsSliderCommand(pressed)) {
      // Every button with this command is painted back; the last one the
      // finger is still on gives the press text.
      for (size_t i = 1; i < Buttons.size(); ++i) {
        const int at = static_cast<int>(i);
        if (text::ToUpper(Buttons[i].Command) != pressed) continue;
        Step("Form_MouseUp", [&] {
          PaintButtonLayer(at, 0);
          RedrawButton(at, true);
        });
        if (app().runtime) Step("Form_MouseUp", [] { app().runtime->Loop().DoEvents(); });
        if (!Forced && i < Buttons.size() && InButton(at, X, Y) && RepeatTicks <= 2) {
          const std::string shown = ButtonText(at);
          pressText = "\"" + std::string(kPressEvent) + shown.substr(std::min<size_t>(1, shown.size()));
        }
      }
    } else if (RepeatTicks < 3 && IsSliderCommand(pressed)) {
      // A short tap on a slider sets it to the touched place.
      Step("Form_MouseUp", [&] { SetSlider(0, 0); });
    }
  }
  RepeatTicks = 0;
  TouchActive = false;
  PressedCommand.clear();
  HoldCommand.clear();

  // A drawn gesture cancels the button press.
  const GestureOverlay* gesture = app().draw.GestureWindow.get();
  if (app().shell.usegestures && gesture && gesture->Visible() && gesture->Valid()) pressText.clear();
  if (!pressText.empty()) Step("Form_MouseUp", [&] { Exec(pressText, owner.self_); });
  if (app().shell.hidemouse && app().runtime)
    Step("Form_MouseUp", [&] { app().runtime->SetCursorPos(0, owner.PosY + owner.H + 1); });
}

void SkinForm::Form_DblClick() {
  Parts& parts = *parts_;
  Step("Form_DblClick", [&] { HandleIdle("Form_DblClick"); });
  if (Tag != app().screen.CurScreen) {
    parts.ShowCurrentScreenAgain();
    return;
  }
  if (!app().runtime) return;
  CursorPoint& cursor = app().screen.CursorPos;
  cursor.X = platform::ClampToInt(int64_t{static_cast<int32_t>(app().runtime->CursorX())} - PosX);
  cursor.Y = platform::ClampToInt(int64_t{static_cast<int32_t>(app().runtime->CursorY())} - PosY);
  const float x = static_cast<float>(cursor.X), y = static_cast<float>(cursor.Y);
  // The second tap on a switch (an indicator no button lies over) touches
  // it again, as the first did: a quick second tap on Mute gives the sound
  // back.
  bool onButton = false;
  for (size_t i = 1; i < parts.Buttons.size() && !onButton; ++i) onButton = parts.InButton(static_cast<int>(i), x, y);
  for (size_t k = 1; k < parts.Indicators.size() && !onButton; ++k) {
    const IndicatorItem& ind = parts.Indicators[k];
    if (!parts.Holds(ind.Left, ind.Top, ind.Width, ind.Height, x, y)) continue;
    parts.TouchIndicator(static_cast<int>(k));
    parts.PressedCommand.clear();
    return;
  }
  if (parts.FocusIndex <= 0 || static_cast<size_t>(parts.FocusIndex) >= parts.Buttons.size()) return;
  if (!parts.InButton(parts.FocusIndex, x, y)) return;
  // The second tap runs the command itself: no event, no painting.
  const std::string command = parts.ButtonText(parts.FocusIndex);
  Step("Form_DblClick", [&] { Exec(command, self_); });
}

// ---- Label controls ----

namespace {
// The label control's place on the form; none without a view.
std::optional<platform::Rect> LabelPlace(LabelControl* control) {
  if (!control || !control->View) return std::nullopt;
  return control->View->Bounds();
}
}  // namespace

void SkinForm::LabelMouseDown(int Index, int Button, int Shift, float X, float Y) {
  if (auto at = LabelPlace(ScrLbl(Index))) Form_MouseDown(Button, Shift, static_cast<float>(at->x) + X, static_cast<float>(at->y) + Y);
}

void SkinForm::LabelMouseMove(int Index, int Button, int Shift, float X, float Y) {
  if (auto at = LabelPlace(ScrLbl(Index))) Form_MouseMove(Button, Shift, static_cast<float>(at->x) + X, static_cast<float>(at->y) + Y);
}

void SkinForm::LabelMouseUp(int Index, int Button, int Shift, float X, float Y) {
  if (auto at = LabelPlace(ScrLbl(Index))) Form_MouseUp(Button, Shift, static_cast<float>(at->x) + X, static_cast<float>(at->y) + Y);
}

void SkinForm::LabelDblClick(int /*Index*/) { Form_DblClick(); }

void SkinForm::BindLabelEvents(int Index) {
  LabelControl* control = ScrLbl(Index);
  if (!control || !control->View) return;
  platform::Control& view = *control->View;
  const ScreenHandle h = self_;
  BindIndexedPointer(view, h, Index, &SkinForm::LabelMouseDown, &SkinForm::LabelMouseMove, &SkinForm::LabelMouseUp);
  view.OnDblClick = [h, Index] {
    if (SkinForm* f = h.Get()) f->LabelDblClick(Index);
  };
}

}  // namespace dw
