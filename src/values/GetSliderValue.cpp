/*
 * Turns a slider code into an integer position, with 65536 as full scale for shares such as the
 * song position. ReadSliderValue asks the active plug-ins first, which may rewrite the code, then
 * tries the built-in codes, the "vol" sources and the "$name$" variables. A step that yields a
 * number replaces the earlier one, so the last answer wins. A missing service or player gives an
 * empty optional, which keeps "no reading" apart from a real 0.
 */
#include "values/GetSliderValue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr double kFull = 65536.0;
// The equaliser and pre-amp levels: 0 (top) to 63 (bottom).
constexpr double kLevelStep = 1040.25;
// The radio's signal factor is a single-precision constant.
constexpr float kRadioStep = 4369.06f;
constexpr std::string_view kGetSliderValueStep = "GetSliderValue";

using Value = std::optional<int32_t>;

// A reading through an owner's member: none when the owner is missing.
template <typename R>
std::optional<R> Read(const std::function<R()>& member) {
  // Calling an empty std::function throws, hence the test first.
  if (!member) return std::nullopt;
  return member();
}

Value MixerVolume(int32_t line) {
  const auto& get = app().values.Sliders.GetSourceVolume;
  if (!get) return std::nullopt;
  return get(line);
}

Value MixerLineAfterSources(int extra) {
  const auto count = Read(app().values.Sliders.MixerLineCount);
  if (!count) return std::nullopt;
  return MixerVolume(int32_t{*count} + extra);
}

// A source line of the sound card; 0 when the card has none, none without
// a mixer.
Value SourceLine(int16_t line) {
  if (!app().values.Sliders.GetSourceVolume) return std::nullopt;
  return line > 0 ? MixerVolume(line) : Value(0);
}

PlayerAdapter* ThePlayer() { return app().player.Player.get(); }

// Turns the level upside down, since 0 is the top: 0 gives 65536, and 63 leaves 65536 - 65535.75 =
// 0.25 before conversion.
Value Level(std::optional<int32_t> level) {
  if (!level) return std::nullopt;
  return num::ToInt32(kFull - kLevelStep * *level);
}

Value Equaliser(int band) {
  PlayerAdapter* player = ThePlayer();
  if (!player) return std::nullopt;
  return Level(player->GetEQ(band));
}

// While XM is active the position is 0, whatever the player reports. A zero length gives no
// reading instead of a division by zero; 60 of 240 gives 16384.
Value SongPosition() {
  if (Read(app().values.Sliders.XMIsActive).value_or(false)) return 0;
  PlayerAdapter* player = ThePlayer();
  if (!player) return std::nullopt;
  const double length = player->GetTrackLength();
  if (length == 0) return std::nullopt;
  return num::ToInt32(player->GetTrackPosition() / length * kFull);
}

// The number at the start of the text from character `from` (1-based) on.
double ValFrom(const std::string& text, size_t from) {
  // A start past the end counts as 0, because substr would throw there.
  return from - 1 < text.size() ? num::LeadingNumber(std::string_view(text).substr(from - 1)) : 0.0;
}

// Whole seconds of a "hh:mm:ss" or an "mm:ss" text.
std::optional<double> Seconds(const std::string& text, bool hours) {
  // The parts sit at fixed columns: "01:02:03" gives 3600 + 120 + 3 = 3723, and "02:30" gives 150.
  const double s = hours ? ValFrom(text, 1) * 3600 + ValFrom(text, 4) * 60 + ValFrom(text, 7)
                         : ValFrom(text, 1) * 60 + ValFrom(text, 4);
  return num::RoundHalfEven(s);
}

Value VideoPosition() {
  const auto& services = app().values.Sliders;
  const auto position = Read(services.VideoPosition);
  const auto total = Read(services.VideoTotalTime);
  if (!position || !total) return std::nullopt;
  // The position's length alone picks the layout for both texts, so the total has to be in the
  // same form.
  const bool hours = text::CharCount(*position) == 8;
  const auto elapsed = Seconds(*position, hours);
  const auto length = Seconds(*total, hours);
  if (!elapsed || !length || *length == 0) return std::nullopt;
  return num::ToInt32(*elapsed / *length * kFull);
}

// A reading times 65536 / divisor.
Value Share(std::optional<double> reading, double divisor) {
  // The divisor is the reading that fills the slider: 3 of 12 gives 16384.
  if (!reading) return std::nullopt;
  return num::ToInt32(*reading * kFull / divisor);
}

std::optional<double> AsDouble(std::optional<int32_t> v) {
  return v ? std::optional<double>(*v) : std::nullopt;
}

// The place in one of the current screen's lists; none when the screen
// does not show that list.
Value ListPosition(const std::string& code, bool vertical, char list) {
  SkinForm* screen = CurrentScreen();
  if (!screen) return std::nullopt;
  TouchList* l = nullptr;
  bool shown = false;
  switch (list) {
    case 'p': l = screen->PL, shown = screen->ShowPL; break;
    case 'd': l = screen->DL, shown = screen->ShowDL; break;
    case 'b': l = screen->PB, shown = screen->ShowPB; break;
    default: l = screen->CL, shown = screen->ShowCL; break;
  }
  if (!shown || !l) return std::nullopt;
  // The "i" test reads the code as given: "PLSLIDERI" follows the selection.
  const bool topRow = l->DisplayMode == 3 && code.ends_with('i');
  const double index = topRow ? l->TopLine() : l->Value();
  const int32_t max = l->Max();
  // A Max of 0 would divide by zero, so 1 takes its place and index 0 still gives 0.
  const double divisor = max == 0 ? 1.0 : max;
  auto v = num::ToInt32(index * kFull / divisor);
  // Vertical sliders count from the other end: 16384 becomes 49152.
  if (v && vertical) v = num::ToInt32(kFull - *v);
  return v;
}

// The band 0..9 of "freq1" to "freq10"; none for any other code.
std::optional<int> EqualiserBand(const std::string& lower) {
  static constexpr std::array<std::string_view, 10> kCodes = {"freq1", "freq2", "freq3", "freq4", "freq5",
                                                              "freq6", "freq7", "freq8", "freq9", "freq10"};
  // Whole codes are compared, so "freq10" is not taken for "freq1".
  for (size_t i = 0; i < kCodes.size(); ++i)
    if (lower == kCodes[i]) return static_cast<int>(i);
  return std::nullopt;
}

// The list letter of "plslider" to "clslideri"; none for any other code.
std::optional<char> ListCode(const std::string& lower) {
  static constexpr std::array<std::string_view, 4> kLists = {"pl", "dl", "pb", "cl"};
  static constexpr std::array<char, 4> kLetters = {'p', 'd', 'b', 'c'};
  for (size_t i = 0; i < kLists.size(); ++i) {
    const std::string base = std::string(kLists[i]) + "slider";
    // The plain and the "i" code share a letter; ListPosition tells them apart from the code
    // itself.
    if (lower == base || lower == base + "i") return kLetters[i];
  }
  return std::nullopt;
}

// The built-in codes. The outer optional says whether a row matched; the
// inner one whether its reading succeeded.
std::optional<Value> BuiltIn(const std::string& code, bool vertical) {
  const std::string lower = text::ToLower(code);
  const SliderServices& s = app().values.Sliders;
  const TouchServices& mixer = app().screen.Touch;
  PlayerAdapter* player = ThePlayer();

  if (lower == "signal_strength_rozed") return Share(AsDouble(Read(s.PhoneSignal)), 100);
  if (lower == "battery_strength_rozed") return Share(AsDouble(Read(s.PhoneBattery)), 100);
  if (lower == "master") return MixerVolume(std::abs(int32_t{app().shell.mastervolmap}));
  if (lower == "balance") {
    const auto balance = Read(s.GetBalance);
    return balance ? num::ToInt32(*balance * 655.36) : std::nullopt;
  }
  if (lower == "treble") return MixerLineAfterSources(1);
  if (lower == "bass") return MixerLineAfterSources(2);
  if (auto band = EqualiserBand(lower)) return Equaliser(*band);
  if (lower == "wave") return SourceLine(mixer.MixerWaveLine);
  if (lower == "line") return SourceLine(mixer.MixerLineInLine);
  if (lower == "cd") return SourceLine(mixer.MixerCDLine);
  if (lower == "aux") return SourceLine(mixer.MixerAuxLine);
  if (lower == "synth") return SourceLine(mixer.MixerSynthLine);
  if (lower == "winampvol") return player ? num::ToInt32(player->GetVolume() * 256.0) : std::nullopt;
  if (lower == "preampvol") return player ? Level(player->GetPreAmp()) : std::nullopt;
  if (lower == "songpos") return SongPosition();
  if (lower == "videopos") return VideoPosition();
  if (lower == "rsignal") {
    const auto signal = Read(s.RadioSignal);
    // The scale runs downwards: 0 gives 65536, and 15 leaves about 0.1 before conversion.
    return signal ? num::ToInt32(kFull - *signal * static_cast<double>(kRadioStep)) : std::nullopt;
  }
  if (lower == "xmsat") return Share(AsDouble(Read(s.XMSignalValue1)), 3);
  if (lower == "xmter") return Share(AsDouble(Read(s.XMSignalValue2)), 3);
  if (lower == "srsat") return Share(AsDouble(Read(s.SRSignalValue1)), 3);
  if (lower == "srter") return Share(AsDouble(Read(s.SRSignalValue2)), 3);
  if (lower == "gpssignal") return Share(AsDouble(Read(s.GPSSats)), 12);
  if (auto list = ListCode(lower)) return ListPosition(code, vertical, *list);
  // CPUQuery returns an optional itself, so Read nests two; value_or flattens them, treating a
  // missing service and a missing reading alike.
  if (lower == "cpu") return Share(AsDouble(Read(s.CPUQuery).value_or(std::nullopt)), 100);
  if (lower == "hdsignal") return Read(s.HDSignal);
  if (lower == "dimmer") return num::ToInt32(app().skin.dimmerlevel * kFull / 85);
  return std::nullopt;
}

// "vol", any separator, then a mixer source name.
Value MixerSource(const std::string& code) {
  if (code.size() < 3 || text::ToLower(code.substr(0, 3)) != "vol") return std::nullopt;
  const auto& find = app().screen.Touch.FindSource;
  if (!find) return std::nullopt;
  // The fourth character is skipped unread: "vol;wave" looks up "wave", while "vol" and "vol;"
  // look up an empty name.
  const int16_t n = find(code.size() > 4 ? code.substr(4) : std::string());
  return n > 0 ? MixerVolume(n) : std::nullopt;
}

// "$name$": the number the variable's text begins with.
Value Variable(const std::string& code) {
  // The length test keeps out a lone "$", which would be both front and back, and guards front()
  // against an empty text.
  if (code.size() < 2 || code.front() != '$' || code.back() != '$') return std::nullopt;
  const auto text = app().shell.Variables.Get(code.substr(1, code.size() - 2));
  if (!text) return std::nullopt;
  return num::ToInt32(num::LeadingNumber(*text));
}

bool IsMixerCode(const std::string& code) {
  static constexpr std::array<std::string_view, 9> kCodes = {"master", "balance", "treble", "bass", "wave",
                                                             "line",   "cd",      "aux",    "synth"};
  const std::string lower = text::ToLower(code);
  return lower.starts_with("vol") || std::find(kCodes.begin(), kCodes.end(), lower) != kCodes.end();
}

}  // namespace

// Drops the flag, so a caller sees 0 both for a real 0 and for no answer.
int32_t GetSliderValue(const std::string& code, bool vertical) { return ReadSliderValue(code, vertical).value; }

SliderReading ReadSliderValue(const std::string& askedCode, bool vertical) {
  // The plug-ins may rewrite the code; the built-in codes read it as they
  // left it.
  std::string code = askedCode;
  int32_t result = 0;
  bool answered = false;
  // The result changes only once a step has returned a number, so one that throws or answers
  // nothing keeps the earlier reading.
  auto take = [&](const std::function<Value()>& step) {
    Step(kGetSliderValueStep, [&] {
      if (const Value v = step()) {
        result = *v;
        answered = true;
      }
    });
  };
  if (PluginTable* plugins = app().command.Plugins.get()) {
    // Plug-ins are numbered from 1. Each active one gets the code as those before it left it, so
    // table order matters.
    for (int p = 1; p <= plugins->Count(); ++p) {
      take([&]() -> Value {
        if (!plugins->IsActive(p)) return std::nullopt;
        const int32_t answer = plugins->ReturnSlider(p, code);
        // A negative answer means no reading, while 0 is a valid one.
        return answer >= 0 ? Value(answer) : std::nullopt;
      });
    }
  }
  // A built-in reading replaces a plug-in's answer. An unmatched code and a matched one without a
  // reading both leave the result alone.
  take([&]() -> Value { return BuiltIn(code, vertical).value_or(std::nullopt); });
  take([&] { return MixerSource(code); });
  take([&] { return Variable(code); });
  // The flag marks a mixer code that no step answered, judged by the code as the plug-ins left it.
  return {result, !answered && IsMixerCode(code)};
}

}  // namespace dw
