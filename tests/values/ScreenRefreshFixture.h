/*
 * Lets a test run a refresh by hand and read back, in order, what it asked of the rest of the
 * program. SetUp makes the screen current and visible, installs the refresh and then puts the
 * spies in, so these are what a refresh finds. A test adds labels, indicators or movies, sets the
 * answers the spies give, calls Refresh and checks trace, captions or write counts. Nothing here
 * clears trace between refreshes, so a second one appends to it.
 */
#pragma once
// A shown, current screen ("menu.skin") with the real refresh installed as
// its UpdateScreen, and every service the refresh calls replaced by a spy
// that writes its name (and arguments) into trace.
#include <memory>
#include <string>
#include <vector>

#include "draw/Flash.h"
#include "platform/forms/Form.h"
#include "screen/ScreenFixture.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "values/ScreenRefresh.h"

namespace dw::test {

class ScreenRefreshTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Tag and CurScreen have to agree for the refresh to treat the screen as the current one; a
    // test that changes just the Tag gets no polls.
    screen().Tag = "menu.skin";
    app().screen.CurScreen = "menu.skin";
    // One entry, which is why the "screencount" code gives 1 in the label tests.
    app().screen.Screens = {handle};
    screen().Window().SetBounds(0, 0, 800, 480);
    screen().Window().Show();
    InstallScreenRefresh();
    RefreshServices& sv = app().values.Refresh.Services;
    sv.PollGPS = [this] { trace.push_back("PollGPS"); };
    sv.PollSensors = [this] { trace.push_back("PollSensors"); };
    sv.PollVoltageSensors = [this] { trace.push_back("PollVoltageSensors"); };
    sv.EmbedAppWindow = [this](const std::string& name, int32_t l, int32_t t, int32_t w, int32_t h,
                               platform::FormHandle) {
      trace.push_back("EmbedAppWindow " + name + " " + std::to_string(l) + " " + std::to_string(t) + " " +
                      std::to_string(w) + " " + std::to_string(h));
    };
    sv.GetWindowCaption = [this](platform::WindowHandle) {
      trace.push_back("GetWindowCaption");
      return caption;
    };
    sv.SetForeground = [this](platform::WindowHandle w) { trace.push_back("SetForeground " + std::to_string(w)); };
    sv.SendKeysToApp = [this](platform::WindowHandle w, const std::string& keys) {
      trace.push_back("SendKeysToApp " + std::to_string(w) + " " + keys);
    };
    sv.ApplySourceVolume = [this](int32_t line) { trace.push_back("ApplySourceVolume " + std::to_string(line)); };
    sv.VoiceIfPlaying = [this](bool playing) { trace.push_back(playing ? "ifPlaying True" : "ifPlaying False"); };
    sv.UpdateSpeedVolume = [this] { trace.push_back("UpdateSpeedVolume"); };
    // std::to_string prints a double with six decimals, so 9.25 appears as "9.250000". The spy
    // returns minutes but leaves Refresh.DayNight as the test set it.
    sv.UpdateDayNight = [this](double lon, double lat, int16_t offset) {
      trace.push_back("UpdateDayNight " + std::to_string(lon) + " " + std::to_string(lat) + " " +
                      std::to_string(offset));
      return minutes;
    };
    // Just the red part of day and night goes into the trace; a mix-up of green or blue would not
    // show here.
    sv.BlendGamma = [this](const GammaTriple& day, const GammaTriple& night, int32_t m) {
      trace.push_back("BlendGamma " + std::to_string(day.red) + " " + std::to_string(night.red) + " " +
                      std::to_string(m));
      return blended;
    };
    sv.SetGamma = [this](int16_t r, int16_t g, int16_t b) {
      trace.push_back("SetGamma " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    };
    sv.SetDimmerLevel = [this](int level, bool force) {
      trace.push_back("SetDimmerLevel " + std::to_string(level) + (force ? " true" : " false"));
    };
    // Reports success without touching skinpath or the screen. A test that needs the screen to go
    // installs its own version.
    sv.ChangeSkin = [this](const std::string& which, SkinForm&) {
      trace.push_back("ChangeSkin " + which);
      return true;
    };
    sv.GetRadioArtPath = [this](int32_t f) {
      trace.push_back("GetRadioArtPath " + std::to_string(f));
      return "/radio/" + std::to_string(f) + ".png";
    };
    app().command.Hooks.ShowAppWindow = [this](const std::string& name, bool hide) {
      trace.push_back("ShowAppWindow " + name + (hide ? " hide" : " show"));
    };
    app().values.Sliders.ReadMixer = [this] { trace.push_back("ReadMixer"); };
    // Gives the same answer for whatever code is asked; the code can be told from the trace.
    app().screen.Hooks.GetIndicatorState = [this](const std::string& code, ScreenHandle) {
      trace.push_back("GetIndicatorState " + code);
      return indicatorState;
    };
  }

  // The next label, with its control holding tag (as a skin gives it,
  // lower case) and format mode.
  int Label(const std::string& tag, const std::string& mode = "\"\"") {
    // mode goes into the line as it is, so the caller supplies its quotes, as in "\"hh\"".
    std::string line = "L,0,0,100,20,0,0,0,10,\"Arial\",\"code\"," + mode;
    screen().Addlbl(line);
    // The label just added is the last entry of the table, so its number is the size minus one.
    const int n = static_cast<int>(screen().LabelTable().size()) - 1;
    // The control's Tag is what the refresh resolves in these tests, in place of the "code"
    // written in the line.
    screen().MakeLabelControl(n).Tag = tag;
    return n;
  }
  // Counts a test's own SetCaption calls too, so expected numbers must include them.
  uint64_t Writes(int n) { return screen().ScrLbl(n)->CaptionWrites; }
  Flash& Movie() { return screen().NewMovie(); }

  void Refresh() { app().screen.Hooks.UpdateScreen(screen()); }
  // For tests that unload the screen during the refresh and pass the object they fetched
  // beforehand.
  void Refresh(SkinForm& s) { app().screen.Hooks.UpdateScreen(s); }

  std::vector<std::string> trace;
  // What the spies answer.
  std::string caption;
  std::string indicatorState;
  int32_t minutes = 0;
  GammaTriple blended;
};

}  // namespace dw::test
