#pragma once
// A fresh App with a headless platform, a Legacy-mode program folder (the
// debug log and the config folder's ExecTBL.INI lie there), the event list,
// and the main menu loaded and current. Test words record what they see.
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "platform/forms/TimerControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/DebugLogFiles.h"
#include "support/TempDir.h"

namespace dw::test {

class CommandTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    app().log.now = [] {
      std::tm t{};
      t.tm_year = 124;
      t.tm_mon = 2;
      t.tm_mday = 15;
      t.tm_hour = 14;
      t.tm_min = 5;
      t.tm_sec = 9;
      return t;
    };
    BuildEventNames();
    menu = AddScreen("menu.skin");
    app().screen.CurScreen = "menu.skin";
  }

  CommandState& cs() { return app().command; }
  CommandHooks& Hooks() { return app().command.Hooks; }

  // A loaded screen with its tag, in the next slot of the screen list.
  ScreenHandle AddScreen(const std::string& tag) {
    ScreenHandle h = NewScreen();
    h->Tag = tag;
    app().screen.Screens.push_back(h);
    return h;
  }
  static bool Heartbeat(const ScreenHandle& h) { return h->TimerUpdate->Enabled(); }

  // The debug log's texts, without their date stamps.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (const std::string& line : text::SplitLines(dir.Read("debug.txt"))) {
      const size_t sep = line.find(": ");
      out.push_back(sep == std::string::npos ? line : line.substr(sep + 2));
    }
    return out;
  }
  void ClearLog() { RemoveDebugLog(dir / "debug.txt"); }
  std::vector<std::string> LogStarting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : Log())
      if (line.starts_with(prefix)) out.push_back(line);
    return out;
  }

  // Own words that record the text they get in `seen` and finish it.
  void Words(std::initializer_list<const char*> words) {
    for (const char* w : words)
      cs().Handlers.OwnWords.Replace(w, [this](std::string& Cmd, ScreenHandle, bool&) {
        seen.push_back(Cmd);
        return StageResult::Done;
      });
  }
  // Records what reaches the end of the chain.
  void RecordEndOfChain() {
    cs().Handlers.EndOfChain = [this](std::string& Cmd, ScreenHandle, bool&) { unmatched.push_back(Cmd); };
  }

  void Run(std::string command, ScreenHandle screen = {}) { Exec(std::move(command), screen ? screen : menu); }

  TempDir dir;
  ScreenHandle menu;
  std::vector<std::string> seen;
  std::vector<std::string> unmatched;
};

}  // namespace dw::test
