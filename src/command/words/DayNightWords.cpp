#include "command/words/DayNightWords.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "command/Exec.h"
#include "command/words/RunWords.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Gamma.h"
#include "shell/Numbers.h"
#include "shell/ProgramLine.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ChangeSkin.h"
#include "skin/MenuAndDimmer.h"

namespace dw {
namespace {

constexpr const char* kDayNightWordStep = "Exec";
constexpr int16_t kHeldDay = 0;
constexpr int16_t kHeldNight = 1;
constexpr int16_t kFollowSun = 2;
constexpr int kVirtualKeyControl = 17;
constexpr int kVirtualKeyAlt = 18;
constexpr int kVirtualKeyD = 68;
constexpr int kVirtualKeyN = 78;
// SetGamma halves its arguments to percentages; beyond +-200 every entry
// of the ramp is already 0 or 65535.
constexpr double kSetGammaLimit = 200;

bool DimmerMode(int16_t gammamode) { return gammamode == 4 || gammamode == 5; }

void ApplyDimmer(int16_t level) {
  app().skin.dimmerlevel = level;
  Step(kDayNightWordStep, [&] { SetDimmerLevel(level, false); });
}

void ApplyGamma(bool night) {
  const SettingsValues& s = app().shell;
  Step(kDayNightWordStep, [&] {
    if (night)
      SetGamma(s.gammanightred, s.gammanightgreen, s.gammanightblue);
    else
      SetGamma(s.gammadayred, s.gammadaygreen, s.gammadayblue);
  });
}

// The day or night look of the cycle: the dimmer level (even -1, which
// the dimmer then ignores) in the dimmer modes, else the gamma triple.
void ApplyLook(bool night) {
  const SettingsValues& s = app().shell;
  if (DimmerMode(s.gammamode))
    ApplyDimmer(night ? s.dimmernight : s.dimmerday);
  else
    ApplyGamma(night);
}

// Held day, held night, automatic again.
void StepGammaCycle() {
  SettingsValues& s = app().shell;
  switch (s.AutoGammaState) {
    case kFollowSun:
      s.AutoGammaState = kHeldDay;
      ApplyLook(false);
      s.GammaIsNight = !s.GammaIsNight;
      break;
    case kHeldDay:
      s.AutoGammaState = kHeldNight;
      ApplyLook(true);
      s.GammaIsNight = !s.GammaIsNight;
      break;
    default:
      // The next screen refresh follows the clock or the sun again.
      s.AutoGammaState = kFollowSun;
      break;
  }
}

// Ctrl+Alt+D or Ctrl+Alt+N for an outside gamma program that listens for
// them; the keys go to the whole display.
void SendGammaHotKey(bool day) {
  Step(kDayNightWordStep, [&] {
    appwindows::KeyEvent(kVirtualKeyControl, true);
    appwindows::KeyEvent(kVirtualKeyAlt, true);
    const int key = day ? kVirtualKeyD : kVirtualKeyN;
    appwindows::KeyEvent(key, true);
    appwindows::KeyEvent(key, false);
    appwindows::KeyEvent(kVirtualKeyAlt, false);
    appwindows::KeyEvent(kVirtualKeyControl, false);
  });
}

// The outside gamma program switches the look by itself when started with
// "/switch"; it is not waited for.
void StartGammaProgram() {
  const std::string& path = app().shell.gammapath;
  Step(kDayNightWordStep, [&] {
    ProgramLine line = ProgramFile(path);
    line.argv.push_back("/switch");
    StartLogged("\"" + path + "\"", line, false);
  });
}

// The other look, or the named one: "daygamma" and "nightgamma" set the
// flag so that the look they name is applied. Afterwards GammaIsNight is
// true exactly when the night side was applied.
void SwitchLook(const std::string& word) {
  SettingsValues& s = app().shell;
  if (word == "nightgamma") s.GammaIsNight = false;
  if (word == "daygamma") s.GammaIsNight = true;
  switch (s.gammamode) {
    case 0:
      SendGammaHotKey(s.GammaIsNight);
      break;
    case 1:
      StartGammaProgram();
      break;
    case 2:
      ApplyGamma(!s.GammaIsNight);
      break;
    case 4:
      ApplyDimmer(s.GammaIsNight ? s.dimmerday : s.dimmernight);
      break;
    default:
      // Modes 3 and 5 follow the sun: a word only moves the flag.
      break;
  }
  s.GammaIsNight = !s.GammaIsNight;
}

StageResult GammaWord(std::string& Cmd, ScreenHandle, bool&) {
  const std::string word = text::ToLower(Cmd);
  const SettingsValues& s = app().shell;
  if (word == "gamma" && s.autogammamode == 1 && s.gammamode > 1)
    StepGammaCycle();
  else
    SwitchLook(word);
  return StageResult::Done;
}

void SwitchSkin(const std::string& which, ScreenHandle Screen) {
  SkinForm* screen = Screen.Get();
  if (!screen) return;
  Step(kDayNightWordStep, [&] { ChangeSkin(which, *screen); });
}

StageResult SkinWord(std::string& Cmd, ScreenHandle Screen, bool&) {
  SettingsValues& s = app().shell;
  if (text::ToLower(Cmd) == "daynightskin" && s.autoskinmode == 1 && s.gammamode > 1) {
    switch (s.AutoSkinState) {
      case kFollowSun:
        s.AutoSkinState = kHeldDay;
        s.GammaIsNight = !s.GammaIsNight;
        SwitchSkin("dayskin", Screen);
        break;
      case kHeldDay:
        s.AutoSkinState = kHeldNight;
        s.GammaIsNight = !s.GammaIsNight;
        SwitchSkin("nightskin", Screen);
        break;
      default:
        s.AutoSkinState = kFollowSun;
        break;
    }
    return StageResult::Done;
  }
  SwitchSkin(Cmd, Screen);
  return StageResult::Done;
}

// The dispatcher is busy with this word: the text waits in the queue and
// runs "gamma", then "daynightskin", when the queue drains.
StageResult GammaAndSkinWord(std::string&, ScreenHandle Screen, bool&) {
  Exec("-gamma||daynightskin-", Screen);
  return StageResult::Done;
}

std::optional<int16_t> GammaField(const std::vector<std::string>& f, size_t i) {
  const double value = num::LeadingNumber(f[i]);
  if (std::isnan(value)) return std::nullopt;
  const auto rounded = num::RoundHalfEven(std::clamp(value, -kSetGammaLimit, kSetGammaLimit));
  if (!rounded) return std::nullopt;
  return static_cast<int16_t>(*rounded);
}

}  // namespace

void RegisterDayNightWords(WordTable& ownWords) {
  for (const char* word : {"gamma", "lighting", "daygamma", "nightgamma"}) ownWords.Add(word, GammaWord);
  for (const char* word : {"daynightskin", "dayskin", "nightskin"}) ownWords.Add(word, SkinWord);
  ownWords.Add("daynightgammaskin", GammaAndSkinWord);
}

StageResult SetGammaCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 4) return StageResult::None;
  const auto red = GammaField(f, 1), green = GammaField(f, 2), blue = GammaField(f, 3);
  if (!red || !green || !blue) return StageResult::None;
  Step(kDayNightWordStep, [&] { SetGamma(*red, *green, *blue); });
  return StageResult::None;
}

}  // namespace dw
