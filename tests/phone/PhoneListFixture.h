#pragma once
// The phone list screens' tests: the calls' fixture (dispatcher, screens
// by name, the phone state) with every list loaded, the list titles set,
// dates shown "dd.mm.yyyy", the fill and the message step installed as the
// program installs them, and the labels the fill sets written down.
#include <string>
#include <vector>

#include "phone/CallsFixture.h"
#include "phone/PhoneList.h"
#include "phone/PhoneListState.h"
#include "touchlist/TouchList.h"
#include "values/PhoneCodes.h"

namespace dw::test {

class PhoneListTest : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    InstallPhoneValues();
    InstallPhoneList();
    app().shell.dateformat = "dd.mm.yyyy";
    app().screen.Services.refresh.SetLabelByTag = [this](const std::string& tag, const std::string& text) {
      labels.push_back(tag + "=" + text);
    };
    PhoneState& p = phone();
    p.PhoneListTitles = {"Internal", "Phone", "SIM", "All calls", "Received", "Dialed",
                         "Missed", "Inbox", "Outbox", "Sent", "Archive"};
    p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
    for (auto* book : {&p.IntContactList, &p.PhoneContactList, &p.SimContactList}) EmptyPhoneList(*book);
    EmptyPhoneList(p.CallList);
    for (auto* sms : {&p.SmsInList, &p.SmsOutList, &p.SmsSentList, &p.SmsArchiveList}) EmptyPhoneList(*sms);
  }

  // A phone screen made current, its phone list shown, showing `list`.
  ScreenHandle PhoneScreen(const std::string& tag, int16_t list = phonelist::kNone) {
    ScreenHandle h = AddPlain(tag);
    h->ShowPB = true;
    h->CurInList = list;
    app().screen.CurScreen = tag;
    return h;
  }

  // The rows the current screen's phone list shows (none while it holds
  // only its empty placeholder).
  static std::vector<std::string> Rows() {
    std::vector<std::string> out;
    const TouchList& pb = *CurrentScreenHandle()->PB;
    for (int32_t i = 0; i <= pb.Max(); ++i)
      if (pb.GetType(i) == "LST") out.push_back(pb.GetItem(i));
    return out;
  }

  // The clicks the list queued (for the selected row), oldest first.
  static std::vector<std::string> Clicks() {
    std::vector<std::string> out;
    for (const std::string& e : CurrentScreenHandle()->PB->QueuedEvents())
      if (e.starts_with("CLCK")) out.push_back(e);
    return out;
  }

  static Contact Person(const std::string& name, const std::string& mobile) {
    Contact c;
    c.Name = name;
    c.PhoneMobil = mobile;
    return c;
  }

  std::vector<std::string> labels;
};

}  // namespace dw::test
