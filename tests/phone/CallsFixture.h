#pragma once
// The calls' tests: the dispatcher with its screen commands working (a skin
// file becomes a screen of that name), the phone link up, and a send under
// way, so that every message body the calls give waits, handed on, in the
// link's send queue where the test reads it.
#include <deque>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "phone/PhoneState.h"
#include "platform/forms/TextBox.h"
#include "skin/ScreenList.h"

namespace dw::test {

class CallsTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    PhoneState& p = phone();
    p.PhoneLinkUp = true;
    p.PhoneSendBusy = true;
    p.CallCaptions = {"", "Ringing:", "Dialing:", "In call:"};
    p.UnknownCallerText = "Unknown";
    p.PhoneListNo = phonelist::kNone;
    app().shell.contactspicturespath = "/pics/";
    app().shell.Variables.Set("presetspath", dir / "presets/");
    dir.Write("presets/ROZED.pst", "");
  }

  static PhoneState& phone() { return app().phone; }

 public:

  // The bodies handed to the link so far.
  static std::vector<std::string> Sent() {
    const std::deque<std::string>& q = phone().PhoneSendQueue;
    return {q.begin(), q.end()};
  }

  // A loaded screen made current; list >= 0 shows that phone list.
  ScreenHandle Show(const std::string& tag, int16_t list = phonelist::kNone) {
    ScreenHandle h = AddPlain(tag);
    h->ShowPB = list != phonelist::kNone;
    h->CurInList = list;
    app().screen.CurScreen = tag;
    return h;
  }

  // A text box added to the screen, with its tag and text.
  static platform::TextBox& Box(const ScreenHandle& screen, const std::string& tag, const std::string& text) {
    screen->AddTextbox("T,1,1,100,20");
    platform::TextBox& box = *screen->txt.back();
    box.Tag = tag;
    box.SetText(text);
    return box;
  }

 protected:
  // A word as a button on the current screen gives it.
  static void Word(const std::string& word) { Exec("\"" + word + "\"", CurrentScreenHandle()); }

  std::vector<std::string> Executed() const {
    std::vector<std::string> out;
    for (const std::string& line : LogStarting("Executing: ")) out.push_back(line.substr(11));
    return out;
  }
};

}  // namespace dw::test
