#pragma once
// The satellite channel tables as the program runs them: the radio's hooks
// installed (the receivers' events reach the tables), both simulated
// receivers chosen with their debug lines on, and a service screen with a
// channel list made current on demand.
#include <chrono>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "radio/RadioWords.h"
#include "radio/receivers/ReceiverControls.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/receivers/SimulatedSatelliteReceiver.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw::test {

class SatelliteChannelTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    SettingsValues& s = app().shell;
    s.xmport = 1;
    s.xmsimulated = true;
    s.xmdebug = true;
    s.srport = 2;
    s.srsimulated = true;
    s.srdebug = true;
  }

  RadioState& radio() { return app().radio; }
  platform::EventLoop& Loop() { return platform.Loop(); }
  void RunFor(std::chrono::milliseconds d) { Loop().RunFor(d); }
  SimulatedSatelliteReceiver& XM() { return dynamic_cast<SimulatedXMReceiver&>(*XMRadio()).Sim(); }
  SimulatedSatelliteReceiver& SR() { return dynamic_cast<SimulatedSiriusReceiver&>(*SiriusRadio()).Sim(); }

  // A loaded screen with a channel list, made the current screen. A screen
  // of that name made before is renamed away, so the new one is found.
  TouchList& ShowScreenWithList(const std::string& tag, bool showList = true) {
    for (const ScreenHandle& old : app().screen.Screens)
      if (old.Get() && text::IEquals(old->Tag, tag)) old->Tag = "replaced.skin";
    ScreenHandle screen = AddPlain(tag);
    TouchList& list = screen->Window().Add<TouchList>("PL", 0);
    screen->PL = &list;
    screen->ShowPL = showList;
    app().screen.CurScreen = tag;
    return list;
  }

  // The items' values, in list order (the empty list's one empty row left out).
  static std::vector<std::string> ItemsOf(const TouchList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < static_cast<int32_t>(list.Items().size()); ++i)
      if (!list.Items()[static_cast<size_t>(i)].empty()) out.push_back(list.GetItem(i));
    return out;
  }
  // The channel numbers of table entries 1 on.
  static std::vector<int> LineupNumbers(const std::vector<ChannelInfo>& table) {
    std::vector<int> out;
    for (size_t i = 1; i < table.size(); ++i) out.push_back(table[i].Number);
    return out;
  }

  static SatelliteEventArgs Event(SatelliteEvent event, std::string text = {}, int32_t channel = 0) {
    SatelliteEventArgs args;
    args.Event = event;
    args.Text = std::move(text);
    args.Channel = channel;
    return args;
  }
  // The radio says it; the loop hands it to the program.
  void Say(SimulatedSatelliteReceiver& sim, SatelliteEventArgs args) {
    sim.Say(std::move(args));
    Loop().DoEvents();
  }
};

}  // namespace dw::test
