#pragma once
// The main menu current, shown and beating: its TimerUpdate runs on the fake
// clock, one tick per 100 ms. The collection defaults of the start-up are in
// place and the work area is the one the start-up saw. Exec calls are read
// back from the debug log's "Enter Exec: " lines.
#include <chrono>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "screen/SkinFormParts.h"
#include "shell/SettingsReader.h"

namespace dw {

// Sets the press state as a touch-down and a release leave it.
struct HeartbeatTestAccess {
  static void Press(SkinForm& f, const std::string& command, const std::string& hold = "") {
    f.parts_->PressedCommand = command;
    f.parts_->HoldCommand = hold;
    f.parts_->HoldTicks = 0;
    f.parts_->RepeatTicks = 0;
    f.parts_->TouchActive = true;
  }
  static void Release(SkinForm& f) {
    f.parts_->PressedCommand.clear();
    f.parts_->HoldCommand.clear();
    f.parts_->RepeatTicks = 0;
    f.parts_->TouchActive = false;
  }
  static const std::string& PressedCommand(const SkinForm& f) { return f.parts_->PressedCommand; }
};

namespace test {

class HeartbeatTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddCollectionDefaults();
    app().screen.Heartbeat.KnownScreenSize = {platform.Desktop().Width(), platform.Desktop().Height()};
    Beat(menu);
  }

  // Shows a screen's window and starts its heartbeat.
  static void Beat(const ScreenHandle& h) {
    h->Window().Show();
    h->TimerUpdate->SetEnabled(true);
  }
  // The menu designed and shown at 800 x 480 at the display's top left.
  void PlaceMenu() {
    SkinForm& s = *menu;
    s.OW = s.W = 800;
    s.OH = s.H = 480;
    s.Window().SetBounds(0, 0, 800, 480);
  }
  void Ticks(int n) { platform.Loop().RunFor(std::chrono::milliseconds(100) * n); }
  void Seconds(int n) { Ticks(10 * n); }

  // The Exec calls so far, as "command, repeat flag" for the given screen.
  std::vector<std::string> Execs(const std::string& tag = "menu.skin") const {
    const std::string prefix = "Enter Exec: False, " + tag + ", ";
    std::vector<std::string> out;
    for (const std::string& line : LogStarting(prefix)) out.push_back(line.substr(prefix.size()));
    return out;
  }
  // How many of them ran exactly this command with this flag.
  int ExecCount(const std::string& command, bool repeat) const {
    const std::string wanted = command + (repeat ? ", True" : ", False");
    int n = 0;
    for (const std::string& e : Execs())
      if (e == wanted) ++n;
    return n;
  }

  SkinForm& Menu() { return *menu; }
};

}  // namespace test
}  // namespace dw
