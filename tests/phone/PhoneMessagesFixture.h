#pragma once
// The phone program's messages handled as the link hands them on: the calls'
// fixture (the dispatcher with screens, every body sent waiting in the send
// queue where the test reads it), the list files in the scratch folder, the
// phone program ready, and the phone screens' refills and the call work the
// messages reach recorded.
#include <string>
#include <vector>

#include "phone/CallsFixture.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneMessages.h"
#include "shell/App.h"

namespace dw::test {

class PhoneMessagesTest : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    app().shell.phonelistspath = dir / "";
    StartPhoneListFiles(dir / "");
    PhoneState& p = phone();
    p.PhoneInitState = 3;
    app().player.ScreenChange.FillPhoneList = [this](int16_t list) { fills.push_back(list); };
    PhoneLinkHooks& hooks = p.Link.Hooks;
    hooks.ShowCallScreen = [this](const std::string& which) { callWork.push_back("ShowCallScreen " + which); };
    hooks.CloseCallScreens = [this] { callWork.push_back("CloseCallScreens"); };
    hooks.RestoreCallMixerPreset = [this] { callWork.push_back("RestoreCallMixerPreset"); };
    hooks.ResumePlayerAfterCall = [this] { callWork.push_back("ResumePlayerAfterCall"); };
  }

  // One message with this body, as the link hands it on.
  static void Receive(const std::string& body) {
    OnPhoneMessage("<PhoneControl.NET>" + body + "</PhoneControl.NET>");
  }

  // Lost every sign of life: the link down and its watchdog counting.
  static void Silent() {
    phone().PhoneLinkUp = false;
    phone().PhoneSilentTicks = 7;
  }
  static bool SignOfLife() { return phone().PhoneLinkUp && phone().PhoneSilentTicks == 0; }

  // The bodies sent since the test last looked.
  static std::vector<std::string> TakeSent() {
    std::vector<std::string> sent = Sent();
    phone().PhoneSendQueue.clear();
    return sent;
  }

  std::vector<std::string> Warnings() const { return LogStarting("WARNING! Phone link: "); }

  std::vector<int16_t> fills;
  std::vector<std::string> callWork;
};

inline Contact MessageContact(const std::string& name, const std::string& mobile = "") {
  Contact c;
  c.Name = name;
  c.PhoneMobil = mobile;
  return c;
}

inline CallEntry MessageCall(const std::string& name, const std::string& kind) {
  CallEntry c;
  c.name = name;
  c.kind = kind;
  return c;
}

inline SmsEntry MessageSms(const std::string& name, const std::string& number, const std::string& text) {
  SmsEntry m;
  m.name = name;
  m.number = number;
  m.text = text;
  return m;
}

// A phone-book message of one book: entries of name, type and number.
struct BookLine {
  const char* name;
  const char* type;
  const char* number;
};

inline std::string BookMessage(const std::string& id, std::initializer_list<BookLine> lines) {
  std::string body = "<PhoneBook id=\"" + id + "\">";
  for (const BookLine& l : lines)
    body += std::string("<PhoneBookEntry><Name>") + l.name + "</Name><Type>" + l.type + "</Type><Number>" + l.number +
            "</Number></PhoneBookEntry>";
  return body + "</PhoneBook>";
}

}  // namespace dw::test
