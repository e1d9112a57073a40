// Setting a slider: the pointer (or a virtual pointer beside the thumb for
// a key step) becomes a value and a direction, the plug-ins hear of it, the
// slider's code acts on its owner, the "ONSLD" event is queued and the
// screen is refreshed.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "skin/MenuAndDimmer.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr const char* kSetSliderStep = "SetSlider";
constexpr double kSetSliderFull = 65536.0;
// One step of each code.
constexpr int32_t kBalanceStep = 5;
constexpr int32_t kLevelStep = 3;   // equaliser and pre-amp, 0..63
constexpr int32_t kVolumeStep = 13;  // player volume, 0..255
constexpr int32_t kMaxLevel = 63;
constexpr int32_t kMaxVolume = 255;

// A "$name$" code: it names a variable.
bool IsVariableCode(const std::string& code) { return code.size() >= 2 && code.front() == '$' && code.back() == '$'; }

// The band 0..9 of "freq1" to "freq10".
std::optional<int> EqualiserBand(const std::string& code) {
  static constexpr std::array<std::string_view, 10> kCodes = {"freq1", "freq2", "freq3", "freq4", "freq5",
                                                              "freq6", "freq7", "freq8", "freq9", "freq10"};
  for (size_t i = 0; i < kCodes.size(); ++i)
    if (code == kCodes[i]) return static_cast<int>(i);
  return std::nullopt;
}

// The list a list code moves, when the screen shows it.
TouchList* ShownList(SkinForm& screen, const std::string& code) {
  auto is = [&](std::string_view base) { return code == base || code == std::string(base) + "i"; };
  if (is("plslider")) return screen.ShowPL ? screen.PL : nullptr;
  if (is("dlslider")) return screen.ShowDL ? screen.DL : nullptr;
  if (is("pbslider")) return screen.ShowPB ? screen.PB : nullptr;
  if (is("clslider")) return screen.ShowCL ? screen.CL : nullptr;
  return nullptr;
}

bool IsListCode(const std::string& code) {
  for (std::string_view base : {"plslider", "dlslider", "pbslider", "clslider"})
    if (code == base || code == std::string(base) + "i") return true;
  return false;
}

// A mixer source line of the sound card for "wave" to "synth"; none for
// another code.
std::optional<int16_t> SourceLine(const std::string& code) {
  const TouchServices& mixer = app().screen.Touch;
  if (code == "wave") return mixer.MixerWaveLine;
  if (code == "line") return mixer.MixerLineInLine;
  if (code == "cd") return mixer.MixerCDLine;
  if (code == "aux") return mixer.MixerAuxLine;
  if (code == "synth") return mixer.MixerSynthLine;
  return std::nullopt;
}

void StepVolume(int32_t line, bool down) {
  const auto& step = app().values.Sliders.VolumeStep;
  if (!step || line < INT16_MIN || line > INT16_MAX) return;
  step(static_cast<int16_t>(line), down);
}

}  // namespace

void SkinForm::Parts::SetSlider(int Repeat, int Mode) {
  // A touch area whose number names no slider moves nothing.
  const int n = owner.CurrSlide;
  if (n < 1 || static_cast<size_t>(n) >= Sliders.size()) return;
  const bool vertical = Sliders[static_cast<size_t>(n)].Vertical;
  const MemoryBitmap* thumb = owner.SliderThumbPic(n);
  if (!thumb) return;
  const int32_t thumbLeft = thumb->Left, thumbTop = thumb->Top;
  const double thumbWidth = thumb->Width(), thumbHeight = thumb->Height();

  Step(kSetSliderStep, [&] { owner.HandleIdle("SetSlider"); });
  CursorPoint& cursor = app().screen.CursorPos;
  if (app().runtime) {
    cursor.X = platform::ClampToInt(static_cast<int64_t>(num::ToInt32(app().runtime->CursorX()).value_or(cursor.X)));
    cursor.Y = platform::ClampToInt(static_cast<int64_t>(num::ToInt32(app().runtime->CursorY()).value_or(cursor.Y)));
  }
  const bool same = Repeat != 0 && LastSlider == owner.CurrSlide;
  LastSlider = owner.CurrSlide;

  const int64_t windowLeft = owner.Window().Left(), windowTop = owner.Window().Top();
  if (Mode == 1 || Mode == 2) {
    // A virtual pointer beside the thumb: right of it or on its top edge
    // for a step up, left of it or below its top edge for a step down.
    const double x = Mode == 2 ? thumbLeft + thumbWidth * 2 : thumbLeft - thumbWidth * 0.5;
    const double y = Mode == 1 ? thumbTop + thumbHeight * 2 : thumbTop;
    cursor.X = platform::ClampToInt(num::ToInt32(x).value_or(thumbLeft) + windowLeft);
    cursor.Y = platform::ClampToInt(num::ToInt32(y).value_or(thumbTop) + windowTop);
  }
  const double p = vertical ? static_cast<double>(cursor.Y - windowTop) : static_cast<double>(cursor.X - windowLeft);

  // A held touch acts only while the finger stays on the side of the thumb
  // where the hold began.
  const bool down = vertical ? p > thumbTop : p < thumbLeft;
  if (same && down != SliderStepDown) return;
  SliderStepDown = down;

  std::string code = SliderCode(n);
  const SliderTrack track = Track(n);
  // A track without length gives 0.
  int32_t v = track.Value(p).value_or(0);

  if (PluginTable* plugins = app().command.Plugins.get()) {
    for (int i = 1; i <= plugins->Count(); ++i) {
      Step(kSetSliderStep, [&] {
        if (plugins->IsActive(i)) plugins->SetSlider(i, code, v, SliderStepDown);
      });
    }
  }
  Step(kSetSliderStep, [&] { ApplySliderCode(code, v, p, SliderStepDown, track); });

  // "vol", a separator and a mixer source name.
  if (code.size() >= 3 && code.compare(0, 3, "vol") == 0) {
    Step(kSetSliderStep, [&] {
      const auto& find = app().screen.Touch.FindSource;
      if (!find) return;
      const int16_t line = find(code.size() > 4 ? code.substr(4) : std::string());
      if (line > 0) StepVolume(line, SliderStepDown);
    });
  }

  Step(kSetSliderStep, [&] {
    if (IsVariableCode(code)) {
      const std::string name = code.substr(1, code.size() - 2);
      auto& variables = app().shell.Variables;
      variables.Remove(name);
      variables.Add(name, std::to_string(std::clamp<int32_t>(v, 0, 65535)));
      app().command.CommandQueue.Add("\"ONSLD" + name + "\"");
    } else {
      app().command.CommandQueue.Add("\"ONSLD" + code + "\"");
    }
  });

  // The refresh draws the slider at its new value; without an installed
  // refresh the sliders are drawn here.
  if (const auto& update = app().screen.Hooks.UpdateScreen) Step(kSetSliderStep, [&] { update(owner); });
  else Step(kSetSliderStep, [&] { owner.UpdateSliders(); });
}

void SkinForm::Parts::ApplySliderCode(const std::string& code, int32_t v, double p, bool down, const SliderTrack& track) {
  SliderServices& services = app().values.Sliders;
  PlayerAdapter* player = app().player.Player.get();
  const int16_t master = app().shell.mastervolmap;

  if (code == "master") {
    if (services.MasterSliderStep) services.MasterSliderStep(down);
  } else if (code == "balance") {
    if (!services.GetBalance || !services.SetBalance) return;
    services.SetBalance(std::clamp(services.GetBalance() + (down ? -kBalanceStep : kBalanceStep), 0, 100));
    if (services.ApplySourceVolume) services.ApplySourceVolume(static_cast<int16_t>(std::abs(int32_t{master})));
  } else if (code == "treble" || code == "bass") {
    if (!services.MixerLineCount) return;
    StepVolume(int32_t{services.MixerLineCount()} + (code == "treble" ? 1 : 2), down);
  } else if (auto band = EqualiserBand(code)) {
    if (!player) return;
    player->SetEQ(*band, std::clamp(player->GetEQ(*band) + (down ? kLevelStep : -kLevelStep), 0, kMaxLevel));
  } else if (auto line = SourceLine(code)) {
    if (*line > 0) StepVolume(*line, down);
  } else if (code == "winampvol") {
    if (!player) return;
    player->SetVolume(std::clamp(player->GetVolume() + (down ? -kVolumeStep : kVolumeStep), 0, kMaxVolume));
  } else if (code == "preampvol") {
    if (!player) return;
    player->SetPreAmp(std::clamp(player->GetPreAmp() + (down ? kLevelStep : -kLevelStep), 0, kMaxLevel));
  } else if (code == "songpos") {
    const auto offset = track.Offset(p), length = track.Length();
    if (!player || !offset || !length || *length == 0) return;
    const int32_t trackLength = player->GetTrackLength();
    const auto position = num::ToInt32(trackLength * *offset / *length);
    // The player gets a place within the track: a negative one would count
    // from its end.
    if (position) player->SetTrackPosition(std::clamp(*position, 0, std::max(trackLength, 0)));
  } else if (code == "videopos") {
    const auto offset = track.Offset(p), length = track.Length();
    if (!services.SeekMPC || !offset || !length || *length == 0) return;
    if (const auto percent = num::ToInt32(*offset * 100 / *length)) services.SeekMPC(std::clamp(*percent, 0, 100));
  } else if (IsListCode(code)) {
    TouchList* list = ShownList(owner, code);
    const auto start = track.Start(), length = track.Length();
    if (!list || !start || !length || *length == 0) return;
    if (const auto item = num::ToInt32((p - *start) * list->Max() / *length)) list->SetValue(*item);
  } else if (code == "dimmer") {
    // Stored as computed, also outside 0..85; the dimmer ignores such a level.
    const auto level = num::ToInt16(v * 85.0 / kSetSliderFull);
    if (!level) return;
    app().skin.dimmerlevel = *level;
    SetDimmerLevel(*level, false);
  }
}

}  // namespace dw
