#pragma once
// A fresh App on the headless platform with a program folder of its own
// (dw.ini there, so every file lives in it) holding a skin folder "skin/"
// whose main menu loads, and neighbours that record their calls.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "startup/AfterFirstFrame.h"
#include "startup/Startup.h"
#include "support/AppFixture.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw::test {

using Names = std::vector<std::string>;

class StartupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetCommandLine("");
    skinFolder = prog.Path() + "skin/";
    WriteIni("");
    WriteSkinFolder();
    StartupHooks& h = hooks();
    h.InitFileManager = [this] { InitFileManager(prog.Path(), prog.Path()); };
    h.StatusShown = [this](const std::string& caption) { captions.push_back(caption); };
    app().command.Hooks.Shutdown = [this](int reason) { calls.push_back("Shutdown(" + std::to_string(reason) + ")"); };
    platform.Runtime().Messages().SetRecorder(
        [this](const std::string& text, const std::string& title, platform::MessageIcon icon) {
          boxes.push_back(text);
          EXPECT_EQ(title, "Dashwright");
          EXPECT_EQ(icon, platform::MessageIcon::Critical);
        });
  }
  void TearDown() override {
    SetCommandLine("");
    AppTest::TearDown();
  }

  static StartupHooks& hooks() { return app().startup.Hooks; }

  // dw.ini with the skin folder and the debug log on, then the lines given.
  void WriteIni(const std::string& lines) {
    prog.Write("dw.ini", "skinpath=" + skinFolder + "\r\ndebugmode=true\r\n" + lines);
  }
  void WriteSkin(const std::string& name, const std::string& body = "") {
    prog.Write("skin/" + name, "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n" + body);
  }
  void WriteSkinFolder() {
    prog.Write("skin/general.ini", "originalwidth=80\r\noriginalheight=48\r\nshowwidth=80\r\nshowheight=48\r\n");
    prog.Write("skin/base.bmp", Bmp24(std::vector<uint32_t>(80 * 48, 0x336699), 80, 48));
    WriteSkin("menu.skin", "B_X,0,0,10,10,\"x\"\r\n");
  }

  // Replaces a no-argument hook by one that records its name.
  void Record(std::function<void()>& hook, const std::string& name) {
    hook = [this, name] { calls.push_back(name); };
  }

  // The start-up as the program runs it: the sequence, then what it left
  // for after the first frame, which the loop runs once it is idle.
  void Run(const std::string& commandLine = "") {
    SetCommandLine(commandLine);
    LoadLoader();
    RunAfterFirstFrame();
  }

  // The log lines' texts, time stamps removed.
  Names Log() const {
    Names texts;
    for (const std::string& line : text::SplitLines(prog.Read("debug.txt"))) {
      const size_t at = line.find(": ");
      texts.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    return texts;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& l : Log())
      if (l == text) return true;
    return false;
  }

  platform::Form* LoaderWindow() {
    return platform.Desktop().Get(platform.Desktop().Find("frmLoader", ""));
  }

  TempDir prog;
  std::string skinFolder;
  Names calls;
  Names captions;
  Names boxes;
};

}  // namespace dw::test
