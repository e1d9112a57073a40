// The events of a screen's four lists: which member hears which event, and
// the handlers that only raise an event, queue a command or tie the wheel.
// The play list's and the browser list's own work lies in
// SkinFormPlayList.cpp and SkinFormBrowserList.cpp. Nothing here is logged.
#include <string>

#include "phone/PhoneList.h"
#include "screen/lists/ListEventSteps.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

using IndexMember = void (SkinForm::*)(int);
using FlickMember = void (SkinForm::*)(bool);
using PlainMember = void (SkinForm::*)();

struct ListMembers {
  IndexMember MouseDown = nullptr;
  IndexMember Click = nullptr;
  IndexMember DBLClick = nullptr;
  IndexMember SelClick = nullptr;
  PlainMember Scrolled = nullptr;
  FlickMember Flick = nullptr;
};

// Each event reaches the screen through its handle: after an unload the
// list's remaining events find no screen and do nothing.
template <typename Member, typename... Args>
auto Forward(ScreenHandle h, Member member) {
  return [h, member](Args... args) {
    if (SkinForm* f = h.Get()) (f->*member)(args...);
  };
}

void Bind(TouchList* list, ScreenHandle h, const ListMembers& m) {
  if (!list) return;
  TouchListEvents& e = list->Events;
  if (m.MouseDown) e.MouseDown = Forward<IndexMember, int32_t>(h, m.MouseDown);
  if (m.Click) e.Click = Forward<IndexMember, int32_t>(h, m.Click);
  if (m.DBLClick) e.DBLClick = Forward<IndexMember, int32_t>(h, m.DBLClick);
  if (m.SelClick) e.SelClick = Forward<IndexMember, int32_t>(h, m.SelClick);
  if (m.Scrolled) e.Scrolled = Forward<PlainMember>(h, m.Scrolled);
  if (m.Flick) e.Flick = Forward<FlickMember, bool>(h, m.Flick);
}

// The selected contact's numbers go to the labels of these codes.
struct NumberLabel {
  const char* code;
  std::string PhoneState::*number;
};
constexpr NumberLabel kNumberLabels[] = {
    {"number_home_rozed", &PhoneState::ContactPhoneHome},
    {"number_work_rozed", &PhoneState::ContactPhoneWork},
    {"number_mobil_rozed", &PhoneState::ContactPhoneMobil},
    {"number_fax_rozed", &PhoneState::ContactFax},
    {"number_other_rozed", &PhoneState::ContactPhoneOther},
};

}  // namespace

void SkinForm::Parts::BindListEvents() {
  using F = SkinForm;
  const ScreenHandle h = owner.self_;
  Bind(owner.PL, h, {&F::PL_MouseDown, &F::PL_Click, &F::PL_DBLClick, &F::PL_SelClick, &F::PL_Scrolled, &F::PL_Flick});
  Bind(owner.DL, h, {&F::DL_MouseDown, &F::DL_Click, &F::DL_DBLClick, &F::DL_SelClick, &F::DL_Scrolled, &F::DL_Flick});
  // The phone list has no selected-row tap and no scroll handling.
  Bind(owner.PB, h, {&F::PB_MouseDown, &F::PB_Click, &F::PB_DBLClick, nullptr, nullptr, &F::PB_Flick});
  Bind(owner.CL, h, {&F::CL_MouseDown, &F::CL_Click, &F::CL_DBLClick, &F::CL_SelClick, &F::CL_Scrolled, &F::CL_Flick});
}

// ---- Play list: the plain cells ----

void SkinForm::PL_SelClick(int /*Index*/) { ListEventSteps(*this, "PL_SelClick").Raise("ONPLSELCLICK"); }

void SkinForm::PL_Flick(bool LeftRight) {
  ListEventSteps steps(*this, "PL_Flick");
  steps.Idle("PL_Flick");
  steps.Raise(std::string("ONPLFLICK") + FlickSide(LeftRight));
}

// ---- Browser list: the plain cells ----

void SkinForm::DL_SelClick(int /*Index*/) { ListEventSteps(*this, "DL_SelClick").Raise("ONDLSELCLICK"); }

// A swipe browses into or backs out of folders as an ordinary command, run
// when the queue is next drained.
void SkinForm::DL_Flick(bool LeftRight) {
  ListEventSteps steps(*this, "DL_Flick");
  steps.Idle("DL_Flick");
  steps.Do([&] { app().command.CommandQueue.Add(LeftRight ? "\"BROWSE\"" : "\"BACK\""); });
}

// ---- Phone list ----

void SkinForm::PB_MouseDown(int /*Index*/) {
  ListEventSteps steps(*this, "PB_MouseDown");
  steps.Idle("PB_MouseDown");
  steps.Raise("ONPBCLICK");
}

void SkinForm::PB_Click(int Index) {
  ListEventSteps steps(*this, "PB_Click");
  steps.Idle("PB_Click");
  if (IsRowOf(PB, Index)) steps.Do([&] {
    int32_t entry = Index;
    if (const auto& select = app().screen.Lists.SelectPhoneListEntry) select(entry);
    else SelectPhoneListEntry(entry);
  });
  for (const NumberLabel& label : kNumberLabels) {
    steps.Do([&] {
      const auto& set = app().screen.Services.refresh.SetLabelByTag;
      if (set) set(label.code, app().phone.*label.number);
    });
  }
}

void SkinForm::PB_DBLClick(int /*Index*/) {
  ListEventSteps steps(*this, "PB_DBLClick");
  steps.Idle("PB_DBLClick");
  steps.Raise("ONPBDBLCLICK");
}

void SkinForm::PB_Flick(bool LeftRight) {
  ListEventSteps steps(*this, "PB_Flick");
  steps.Idle("PB_Flick");
  steps.Raise(std::string("ONPBFLICK") + FlickSide(LeftRight));
}

// ---- Custom list ----

void SkinForm::CL_MouseDown(int /*Index*/) {
  ListEventSteps steps(*this, "CL_MouseDown");
  steps.Idle("CL_MouseDown");
  steps.Raise("ONCLCLICK");
}

void SkinForm::CL_Click(int /*Index*/) {
  ListEventSteps steps(*this, "CL_Click");
  steps.Idle("CL_Click");
  if (CL) steps.LinkWheel(*CL);
}

void SkinForm::CL_DBLClick(int /*Index*/) {
  ListEventSteps steps(*this, "CL_DBLClick");
  steps.Idle("CL_DBLClick");
  steps.Raise("ONCLDBLCLICK");
}

void SkinForm::CL_SelClick(int /*Index*/) { ListEventSteps(*this, "CL_SelClick").Raise("ONCLSELCLICK"); }

void SkinForm::CL_Scrolled() { ListEventSteps(*this, "CL_Scrolled").Idle("CL_Scrolled"); }

void SkinForm::CL_Flick(bool LeftRight) {
  ListEventSteps steps(*this, "CL_Flick");
  steps.Idle("CL_Flick");
  steps.Raise(std::string("ONCLFLICK") + FlickSide(LeftRight));
}

}  // namespace dw
