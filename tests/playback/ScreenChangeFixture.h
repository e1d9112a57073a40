#pragma once
// The screen change's sources half with its neighbours watched: the resume,
// the player, the radio sources, the active source, the video form, the
// backdrop, the map, the phone and the program starts each write a short
// text to `calls`; window stacking, showing and closing too (through the
// dispatcher's fixture). Leaving and entering are installed as they are in
// the program.
#include <memory>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "playback/source/EnteringScreen.h"
#include "playback/source/LeavingScreen.h"
#include "playback/source/ScreenChangeHooks.h"
#include "shell/ProgramLine.h"
#include "support/FakeMovie.h"

namespace dw::test {

class ScreenChangeTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallScreenChange();
    Hooks().CloseAppWindow = [this](const std::string& name) { Record("CloseAppWindow " + name); };
    ScreenChangeHooks& n = app().player.ScreenChange;
    n.SaveResume = [this](bool keep, bool from) {
      Record(std::string("SaveResume ") + Truth(keep) + " " + Truth(from));
    };
    n.StopTrack = [this] { Record("StopTrack"); };
    n.CheckResume = [this] { Record("CheckResume"); };
    n.SetActiveSourceVolume = [this](int32_t volume, bool include) {
      Record("SetActiveSourceVolume " + std::to_string(volume) + " " + Truth(include));
    };
    n.UpdateActiveSource = [this] { Record("UpdateActiveSource"); };
    n.StartProgram = [this](const std::string& shown, const ProgramLine& line) {
      std::string text = "Start " + shown;
      for (size_t i = 1; i < line.argv.size(); ++i) text += " " + line.argv[i];
      Record(text);
    };
    n.ShowMouseCursor = [this] { Record("ShowMouseCursor"); };
    n.TVExit = [this](SkinForm& s) { Record("TVExit " + s.Tag); };
    n.UnloadOSD = [this] { Record("frmOSD.Unload"); };
    n.ShowBackdrop = [this] { Record("frmBack.Show"); };
    n.HideBackdrop = [this] { Record("frmBack.Hide"); };
    n.UnloadBackdrop = [this] { Record("frmBack.Unload"); };
    n.ShowMapWindow = [this] { Record("frmMPT.Show"); };
    n.HideMapWindow = [this] { Record("frmMPT.Hide"); };
    n.FillPhoneList = [this](int16_t list) { Record("FillPhoneList " + std::to_string(list)); };
    n.StoreSmsInOutbox = [this](const std::string& text) { Record("StoreSmsInOutbox " + text); };
    // The video form is the real one, its player scripted: any file opens
    // as a clip of 65 s.
    app().screen.frmMP.MakeMovie = [this] {
      auto made = std::make_unique<FakeMovie>(platform.Clock());
      made->SetClipForAnyOtherPath(FakeMovie::Clip{});
      movie = made.get();
      return made;
    };
    SourceHooks& s = app().player.Sources;
    s.StopRadio = [this](bool flag) { Record(std::string("StopRadio ") + Truth(flag)); };
    s.XMInActive = [this] { Record("XMInActive"); };
    s.SRInActive = [this] { Record("SRInActive"); };
  }

  static const char* Truth(bool on) { return on ? "True" : "False"; }

  // The video form's player made last; null before.
  FakeMovie* movie = nullptr;

  // Leaves old for newName as the load command does; answers the screen
  // that stands for the old one afterwards.
  ScreenHandle Leave(ScreenHandle old, const std::string& newName) {
    sources::BeforeScreenChange(old, newName);
    return old;
  }
  void Enter(ScreenHandle old, const std::string& newName, bool menuShown = false) {
    sources::AfterScreenChange(old, newName, menuShown);
  }
};

}  // namespace dw::test
