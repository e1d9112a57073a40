#include "phone/ContactEditing.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "command/CommandHooks.h"
#include "phone/CallsScreens.h"
#include "phone/ContactFormFields.h"
#include "phone/PhoneList.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneState.h"
#include "phone/TypedNumberBox.h"
#include "phone/state/PhoneSorts.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kContactDialScreen = "rozed.skin";
constexpr std::string_view kContactFormScreen = "contactdetails.skin";
constexpr std::string_view kContactWithoutName = "|-un-|";

PhoneState& EditedPhone() { return app().phone; }

// The number field a word of the field menu names; the words compare with
// their case.
std::string PhoneState::*SelectedNumberOfField(const std::string& field) {
  if (field == "home") return &PhoneState::ContactPhoneHome;
  if (field == "work") return &PhoneState::ContactPhoneWork;
  if (field == "mobil") return &PhoneState::ContactPhoneMobil;
  if (field == "fax") return &PhoneState::ContactFax;
  if (field == "other") return &PhoneState::ContactPhoneOther;
  return nullptr;
}

// The form opens for a contact that is not in the internal book yet.
void OpenFormForNewContact() {
  EditedPhone().SelectedEntryIndex = -1;
  IssueCallCommand("-load;" + std::string(kContactFormScreen) + "-");
}

// A number that came from a call, a message or the dial screen: the name,
// if any, is not a contact's, so the user picks the field first. False for
// a named contact of the phone's or the SIM card's book.
bool AskForNumberField() {
  PhoneState& p = EditedPhone();
  if (p.ContactName == kContactWithoutName) p.ContactName.clear();
  if (p.Lists.SelectedListNo > phonelist::kSimContacts) p.ContactName.clear();
  if (!p.ContactName.empty()) return false;
  IssueCallCommand("-menu;choose_save_number.skin-");
  return true;
}

void AddContactFromScreen() {
  PhoneState& p = EditedPhone();
  const ScreenHandle screen = CurrentScreenHandle();
  const bool onDialScreen = app().screen.CurScreen == kContactDialScreen;
  const bool otherListShown = screen && screen->ShowPB && p.Lists.SelectedListNo != phonelist::kIntContacts;
  if (!onDialScreen && !otherListShown) {
    ClearSelectedContactFields(p);
  } else {
    if (onDialScreen) {
      if (platform::TextBox* typed = TypedNumberBox(screen.Get(), false)) p.ContactField = typed->Text();
      ClearSelectedContactFields(p);
      if (p.ContactField.empty()) return;
    }
    if (AskForNumberField()) return;
  }
  OpenFormForNewContact();
}

void PutNumberIntoField(const std::string& field) {
  PhoneState& p = EditedPhone();
  if (!p.ContactField.empty())
    if (std::string PhoneState::*number = SelectedNumberOfField(field)) p.*number = p.ContactField;
  OpenFormForNewContact();
}

// Before a change the book is read from INTERNALPB.XML if it was not yet,
// so the change joins the contacts of the file instead of replacing them.
void EnsureInternalBookLoaded() {
  PhoneState& p = EditedPhone();
  if (p.IntListLoaded || p.IntContactFile.empty()) return;
  Step("LoadContactsXml", [] { LoadContactsXml(phonelist::kIntContacts); });
}

bool IsWhollyEmptyContact(const Contact& c) {
  for (const ContactFormField& field : kContactFormFields)
    if (!(c.*field.record).empty()) return false;
  return true;
}

// The record the form is saved into. A form opened as new, or from another
// list, or whose record the book no longer holds (the list changed while
// it was open) becomes a new contact: the empty record of an emptied book
// takes it, else the book grows by one.
Contact& ContactRecordSavedInto(std::vector<Contact>& book) {
  const PhoneState& p = EditedPhone();
  const int32_t index = p.SelectedEntryIndex;
  const bool inPlace = p.Lists.SelectedListNo == phonelist::kIntContacts && index >= 0 &&
                       static_cast<size_t>(index) < book.size();
  if (inPlace) return book[static_cast<size_t>(index)];
  // Only a wholly empty record is the placeholder: a contact saved without
  // a name keeps its numbers.
  if (!book.empty() && IsWhollyEmptyContact(book.back())) return book.back();
  return book.emplace_back();
}

void StoreContactFormInto(Contact& record, const SkinForm* form) {
  if (!form) return;
  for (const platform::TextBox* box : form->txt)
    if (box)
      if (const ContactFormField* field = ContactFormFieldOfTag(box->Tag)) record.*field->record = box->Text();
}

}  // namespace

void ChooseOrSaveNumber(const std::string& field) {
  if (field.empty())
    AddContactFromScreen();
  else
    PutNumberIntoField(field);
}

void SaveContactDetails() {
  PhoneState& p = EditedPhone();
  EnsureInternalBookLoaded();
  // One change of the book: the form stored, the list sorted again.
  std::vector<Contact>& book = p.IntContactList.Edit();
  const ScreenHandle form = CurrentScreenHandle();
  Step("SaveContactDetails", [&] { StoreContactFormInto(ContactRecordSavedInto(book), form.Get()); });
  Step("SortContacts", [&] { SortContacts(book); });
  p.IntListLoaded = true;
  Step("SavePhoneList", [] { SavePhoneList(phonelist::kIntContacts); });
  if (text::ToLower(app().screen.CurScreen) == kContactFormScreen) IssueCloseOfCurrentScreen();
}

void DeleteInternalContact() {
  PhoneState& p = EditedPhone();
  // A book not loaded shows no rows, so nothing of it can be selected.
  ContactBook& book = p.IntContactList;
  const int32_t index = p.SelectedEntryIndex;
  if (!p.IntListLoaded || index < 0 || static_cast<size_t>(index) >= book.size()) return;
  book.erase(book.begin() + index);
  if (book.empty()) EmptyPhoneList(book);
  Step("SavePhoneList", [] { SavePhoneList(phonelist::kIntContacts); });
  Step("FillPhoneList", [] { FillPhoneList(phonelist::kNone); });
}

void InstallContactEditing() {
  CommandHooks& hooks = app().command.Hooks;
  hooks.ChooseOrSaveNumber = [](const std::string& field) { ChooseOrSaveNumber(field); };
  hooks.SaveContactDetails = [] { SaveContactDetails(); };
  hooks.DeleteInternalContact = [] { DeleteInternalContact(); };
}

}  // namespace dw
