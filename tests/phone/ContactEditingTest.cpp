// Editing the internal phone book through the words, on fixture screens
// with the real screen changes and list fills: "add" from each list and the
// dial screen, the field menu that saves a number, "save" in place or as a
// new contact, "delete" confirmed, the keyboards filling the form, and
// INTERNALPB.XML written at every change.
#include "phone/ContactEditing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "phone/ContactFormFields.h"
#include "phone/PhoneList.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneMessagesFixture.h"
#include "phone/TextMessages.h"
#include "playback/source/ScreenChangeHooks.h"
#include "screen/ScreenTextBox.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The one spelling of the form's tag: loading, finding and asserting the form compare against this
// text exactly.
const std::string kContactForm = "contactdetails.skin";

// The boxes of the fixture's details form, in this order, one per field.
constexpr const char* kContactFormTags[] = {"Name",     "NumberHome", "numberwork", "numbermobil", "numberfax", "numberother",
                                     "email",    "street",     "zip",        "city",        "country"};

// Fields not given stay empty, so a test that finds text in one of them knows it came from the
// code under test.
Contact EditedPerson(const std::string& name, const std::string& mobile, const std::string& city = "") {
  Contact c;
  c.Name = name;
  c.PhoneMobil = mobile;
  c.City = city;
  return c;
}

// One "name/mobile" line per record in the book's own order, so comparing with ElementsAre checks
// the sorting too. A record with one half missing still shows: "Ada/" has no mobile number,
// "/0999" has no name.
std::vector<std::string> BookNames(const std::vector<Contact>& book) {
  std::vector<std::string> out;
  for (const Contact& c : book) out.push_back(c.Name + "/" + c.PhoneMobil);
  return out;
}

// Each test starts from the same small books in memory and its own folder for the XML file. Tests
// act mainly through Word(), as the screens do, and then look at the form's boxes, the book and
// the file.
class ContactEditingTest : public PhoneMessagesTest {
 protected:
  void SetUp() override {
    PhoneMessagesTest::SetUp();
    // Set before the first "load" word, since the screens get their boxes and lists from this
    // builder.
    buildLoadedScreen = BuildScreen;
    InstallScreenChange();
    InstallPhoneList();
    InstallTextMessages();
    InstallContactEditing();
    PhoneState& p = phone();
    p.PhoneListTitles = {"Internal", "Phone", "SIM", "All calls", "Received", "Dialed",
                         "Missed",   "Inbox", "Outbox", "Sent",    "Archive"};
    // The names are in sorted order with gaps between them, so the place of a new contact proves
    // the sort: "Abe" must land first and "Dan" last. Only Ada has a city, which shows whether a
    // whole record moved or just its name and number.
    p.IntContactList = {EditedPerson("Ada", "0171", "Bath"), EditedPerson("Bob", "0172"), EditedPerson("Cyd", "0173")};
    p.PhoneContactList = {EditedPerson("Pia", "0181")};
    // Each number field gets a different value, so two fields swapped on the way through the form
    // would show.
    p.PhoneContactList[0].PhoneHome = "030 1";
    p.PhoneContactList[0].PhoneWork = "030 2";
    p.PhoneContactList[0].Fax = "030 3";
    p.PhoneContactList[0].PhoneOther = "030 4";
    // The first value is the caption of an unknown caller, which must not end up as a contact's
    // name when the number is saved.
    p.CallList = {CallEntry{"|-un-|", "0123", "2026/03/07", "14:05", "in"}};
    // Marks the lists as read already. With IntListLoaded false, a save would first read the
    // book's file and mix its contacts with these.
    p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = true;
    // An emptied list holds one empty record rather than none, so code may still look at its first
    // entry.
    EmptyPhoneList(p.SimContactList);
  }

  // The fixture's screens: the list screens show a phone list, the dial
  // screen has its typed-number box, the form its eleven boxes, the
  // keyboards their text line.
  static void BuildScreen(SkinForm& s) {
    // The third value depends on how many boxes the form has already: 1 for the first, 23 for the
    // second, 221 for the eleventh. No two boxes share a place.
    auto box = [&s](const std::string& tag) {
      s.AddTextbox("T,1," + std::to_string(1 + 22 * s.txt.size()) + ",100,20");
      s.txt.back()->Tag = tag;
    };
    if (s.Tag == "contacts.skin" || s.Tag == "calls.skin" || s.Tag == "rozed.skin" || s.Tag == "sms.skin")
      s.ShowPB = true;
    if (s.Tag == "rozed.skin") box("number_manual_rozed");
    if (s.Tag == kContactForm)
      for (const char* tag : kContactFormTags) box(tag);
    if (s.Tag == "osk.skin" || s.Tag == "numosk.skin") box("typed");
  }

  // A list screen loaded by the dispatcher, showing `list`, with `row`
  // selected as a touch selects it.
  static void Open(const std::string& tag, int16_t list) {
    // ASSERT_EQ leaves only this helper, not the test: after a failed load the list is not filled,
    // but the test's next lines still run.
    Word("load;" + tag);
    ASSERT_EQ(app().screen.CurScreen, tag);
    FillPhoneList(list);
  }
  static void Select(int32_t row) { SelectPhoneListEntry(row); }

  // Gives null when no slot holds a screen of this tag. The screen stays owned by its slot, so the
  // pointer is good only while that screen remains loaded.
  static SkinForm* Screen(const std::string& tag) {
    const int slot = FindScreen(tag);
    return slot < 0 ? nullptr : app().screen.Screens[static_cast<size_t>(slot)].Get();
  }
  // Needs the form to be loaded. Tags are compared exactly, so "NumberHome" and "numberwork" must
  // be spelled as in the table. An unknown tag records a failure and returns the first box,
  // because a reference has to refer to something.
  static platform::TextBox& FormBox(const std::string& tag) {
    SkinForm* form = Screen(kContactForm);
    for (platform::TextBox* box : form->txt)
      if (box->Tag == tag) return *box;
    ADD_FAILURE() << "no box " << tag;
    return *form->txt[0];
  }
  // Every box of the form as tag=text.
  static std::vector<std::string> FormTexts() {
    // Without a form the result is empty, so a comparison with the eleven expected lines fails
    // instead of crashing.
    std::vector<std::string> out;
    if (SkinForm* form = Screen(kContactForm))
      for (platform::TextBox* box : form->txt) out.push_back(box->Tag + "=" + box->Text());
    return out;
  }
  static std::vector<std::string> EmptyForm() {
    std::vector<std::string> out;
    for (const char* tag : kContactFormTags) out.push_back(std::string(tag) + "=");
    return out;
  }
  // Reads the disk anew at each call, so it shows what the latest save or deletion really wrote,
  // not what memory holds.
  std::string BookFile() const { return dir.Read("INTERNALPB.XML"); }
};

// ---- "add": the form as it opens ----

TEST_F(ContactEditingTest, AddOnTheInternalListOpensAnEmptyFormAndSaveAddsWithoutTouchingTheSelected) {
  Open("contacts.skin", phonelist::kIntContacts);
  Select(0);
  ASSERT_EQ(phone().ContactName, "Ada");
  Word("add");
  EXPECT_EQ(app().screen.CurScreen, kContactForm);
  // An index of -1 means the form belongs to no record of the book; this makes the later save add
  // a contact instead of overwriting Ada.
  EXPECT_EQ(phone().SelectedEntryIndex, -1);
  EXPECT_THAT(FormTexts(), ElementsAreArray(EmptyForm()));

  FormBox("Name").SetText("Abe");
  FormBox("numbermobil").SetText("0170");
  Word("save");
  // "Abe" sorts before "Ada", so Ada moves from row 0 to row 1, where the next check looks for her
  // city.
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Abe/0170", "Ada/0171", "Bob/0172", "Cyd/0173"));
  EXPECT_EQ(phone().IntContactList[1].City, "Bath") << "the selected contact is not changed";
  EXPECT_EQ(app().screen.CurScreen, "contacts.skin") << "the form is left";
  EXPECT_THAT(BookFile(), HasSubstr("<Name>Abe</Name>"));
}

TEST_F(ContactEditingTest, AddOnThePhonesBookCopiesTheContactIntoTheInternalBook) {
  Open("contacts.skin", phonelist::kPhoneContacts);
  Select(0);
  Word("add");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  EXPECT_THAT(FormTexts(), ElementsAre("Name=Pia", "NumberHome=030 1", "numberwork=030 2", "numbermobil=0181",
                                       "numberfax=030 3", "numberother=030 4", "email=", "street=", "zip=", "city=",
                                       "country="));
  Word("save");
  ASSERT_EQ(phone().IntContactList.size(), 4u);
  // "Pia" sorts after "Cyd", so the copy is the fourth record.
  const Contact& copy = phone().IntContactList[3];
  EXPECT_EQ(copy.Name, "Pia");
  EXPECT_EQ(copy.PhoneHome, "030 1");
  EXPECT_EQ(copy.Fax, "030 3");
  EXPECT_THAT(BookNames(phone().PhoneContactList), ElementsAre("Pia/0181")) << "the phone's book stays as it was";
  EXPECT_THAT(BookFile(), HasSubstr("<Name>Pia</Name><PhoneHome>030 1</PhoneHome>"));
}

// A number with no contact asks for its field; the field chosen holds the
// number when the form opens as a new contact.
TEST_F(ContactEditingTest, ACallsNumberGoesIntoTheFieldChosenOnTheMenu) {
  Open("calls.skin", phonelist::kAllCalls);
  Select(0);
  // Selecting a call puts its number here, and "add" takes the number to save from it.
  ASSERT_EQ(phone().ContactField, "0123");
  Word("add");
  EXPECT_EQ(app().screen.CurScreen, "choose_save_number.skin");
  // The same kind of word could be taken for a number to call, hence the check below that no
  // message was sent.
  Word("number_mobil_rozed");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  EXPECT_EQ(phone().SelectedEntryIndex, -1);
  EXPECT_EQ(FormBox("numbermobil").Text(), "0123");
  EXPECT_EQ(FormBox("Name").Text(), "") << "the unknown caller's caption is no name";
  EXPECT_THAT(Sent(), IsEmpty()) << "nothing was dialled";

  FormBox("Name").SetText("Dan");
  Word("save");
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Ada/0171", "Bob/0172", "Cyd/0173", "Dan/0123"));
}

TEST_F(ContactEditingTest, ATypedNumberAsksForItsFieldAndAnEmptyBoxOpensNothing) {
  Open("rozed.skin", phonelist::kIntContacts);
  // Bob is selected first so that there is something to clear: the empty name and mobile number
  // after "add" would otherwise prove nothing.
  Select(1);
  SkinForm* dial = Screen("rozed.skin");
  Word("add");
  EXPECT_EQ(app().screen.CurScreen, "rozed.skin") << "nothing opens without a number";
  EXPECT_EQ(phone().ContactName, "");
  EXPECT_EQ(phone().ContactPhoneMobil, "") << "the selected contact is emptied";

  dial->txt[0]->SetText("0456");
  Word("add");
  EXPECT_EQ(app().screen.CurScreen, "choose_save_number.skin");
  Word("number_work_rozed");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  // The number belongs in the chosen field alone; the mobile box, emptied by the first "add", must
  // stay empty.
  EXPECT_EQ(FormBox("numberwork").Text(), "0456");
  EXPECT_EQ(FormBox("numbermobil").Text(), "");
}

TEST_F(ContactEditingTest, AFieldChosenWithoutANumberOpensTheFormWithoutIt) {
  Open("calls.skin", phonelist::kAllCalls);
  Select(0);
  Word("add");
  ASSERT_EQ(app().screen.CurScreen, "choose_save_number.skin");
  PhoneState& p = phone();
  // The number is taken away only after the menu is open, since "add" needs it to get there. The
  // mobile field gets a marker because it is not the field chosen next, so a form that cleared
  // everything would lose it.
  p.ContactField = "";
  p.ContactPhoneMobil = "kept";
  Word("number_home_rozed");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  EXPECT_EQ(p.SelectedEntryIndex, -1);
  EXPECT_EQ(FormBox("NumberHome").Text(), "");
  EXPECT_EQ(FormBox("numbermobil").Text(), "kept") << "the other fields keep their values";
}

// ---- "save" ----

TEST_F(ContactEditingTest, AChangedNameIsStoredInPlaceAndTheBookSortedAgain) {
  Open("contacts.skin", phonelist::kIntContacts);
  Select(0);
  // This word opens the form on the selected contact, keeping its index, so the save goes back to
  // that record.
  Word("contacts");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  EXPECT_EQ(FormBox("city").Text(), "Bath");
  FormBox("Name").SetText("Zoe");
  Word("save");
  // Still three contacts: row 0 was rewritten, not joined by a copy. Sorting then moves it to row
  // 2 with its city, and row 0, the remembered one, now holds Bob.
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Bob/0172", "Cyd/0173", "Zoe/0171"));
  EXPECT_EQ(phone().IntContactList[2].City, "Bath");
  EXPECT_EQ(app().screen.CurScreen, "contacts.skin");
  EXPECT_EQ(phone().ContactName, "Bob") << "the list refilled on its return selects its remembered row";
}

TEST_F(ContactEditingTest, TheOneEmptyRecordOfAnEmptiedBookIsFilled) {
  EmptyPhoneList(phone().IntContactList);
  Open("contacts.skin", phonelist::kIntContacts);
  Word("add");
  FormBox("Name").SetText("Ada");
  Word("save");
  // One record, not two: the new contact takes the place of the empty one.
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Ada/"));
}

// Only a wholly empty record is the placeholder: a contact kept without a
// name keeps its number when the next contact is added.
TEST_F(ContactEditingTest, ANamelessContactIsNotTakenForTheEmptyRecord) {
  phone().IntContactList = {EditedPerson("", "0999")};
  Open("contacts.skin", phonelist::kIntContacts);
  Word("add");
  FormBox("Name").SetText("Ada");
  Word("save");
  // An empty name sorts before any other, so the nameless contact comes first.
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("/0999", "Ada/"));
}

// The form's record left the book while the form was open (the book was
// read again): the typed fields become a new contact rather than being
// dropped.
TEST_F(ContactEditingTest, ASelectionBeyondTheBookSavesANewContactAndDeletesNothing) {
  Open("contacts.skin", phonelist::kIntContacts);
  Select(2);
  Word("contacts");
  FormBox("Name").SetText("Eve");
  // Stands for a book that shrank: 99 is far beyond its three records.
  phone().SelectedEntryIndex = 99;
  Word("save");
  // The form was filled from Cyd, so the new contact carries his number, while Cyd himself stays
  // unchanged.
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Ada/0171", "Bob/0172", "Cyd/0173", "Eve/0173"));

  phone().SelectedEntryIndex = 99;
  // Called directly, without the confirmation screen, so that the function's own range check is
  // what gets tested.
  DeleteInternalContact();
  EXPECT_EQ(phone().IntContactList.size(), 4u);
}

TEST_F(ContactEditingTest, AFormWithoutTaggedBoxesStoresAnEmptyContact) {
  Open("contacts.skin", phonelist::kIntContacts);
  Word("add");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  // With no box matching a field there is nothing to read, yet the save still adds a record,
  // bringing the three contacts to four.
  for (platform::TextBox* box : Screen(kContactForm)->txt) box->Tag = "note";
  Word("save");
  ASSERT_EQ(phone().IntContactList.size(), 4u);
  EXPECT_EQ(phone().IntContactList[0].Name, "") << "sorted first";
  EXPECT_EQ(phone().IntContactList[0].PhoneMobil, "");
}

// The book's file was not read yet (the link started, the list not
// shown): the contact saved joins the file's contacts.
TEST_F(ContactEditingTest, ABookNotYetReadIsReadBeforeTheSave) {
  PhoneState& p = phone();
  dir.Write("INTERNALPB.XML", R"(<?xml version="1.0" encoding="UTF-8"?><AddressBook>)"
                              "<AddressBookEntry><Name>Old</Name></AddressBookEntry></AddressBook>");
  EmptyPhoneList(p.IntContactList);
  // This flag, not the empty record, is what tells the save to read the file first. Without that
  // read, writing the book would wipe out "Old".
  p.IntListLoaded = false;
  Show(kContactForm);
  Box(CurrentScreenHandle(), "name", "New");
  p.SelectedEntryIndex = -1;
  SaveContactDetails();
  EXPECT_THAT(BookNames(p.IntContactList), ElementsAre("New/", "Old/"));
  EXPECT_THAT(BookFile(), HasSubstr("<Name>Old</Name>"));
  EXPECT_THAT(BookFile(), HasSubstr("<Name>New</Name>"));
}

// A save whose file cannot be written keeps the book in memory, with the
// files' ERROR line; the next change writes everything.
TEST_F(ContactEditingTest, AFailedWriteKeepsTheBookForTheNextSave) {
  PhoneState& p = phone();
  dir.Write("blocked", "a file where the folder should be");
  // The path leads through a plain file as if it were a folder, so it cannot be opened for
  // writing.
  p.IntContactFile = dir / "blocked/INTERNALPB.XML";
  Show(kContactForm);
  Box(CurrentScreenHandle(), "name", "Abe");
  p.SelectedEntryIndex = -1;
  SaveContactDetails();
  EXPECT_EQ(p.IntContactList.size(), 4u);
  // The list still counts as changed after the failure, which records that memory is ahead of the
  // file.
  EXPECT_TRUE(PhoneListChanged(phonelist::kIntContacts));
  const std::vector<std::string> errors = LogStarting("ERROR: Phone lists: cannot write ");
  ASSERT_EQ(errors.size(), 1u);
  // The error line may name the file but must not put a contact's name into the log.
  EXPECT_THAT(Log(), Not(::testing::Contains(HasSubstr("Abe"))));

  fs::remove(dir / "blocked");
  fs::create_directories(dir / "blocked");
  Show(kContactForm);
  Box(CurrentScreenHandle(), "name", "Bea");
  p.SelectedEntryIndex = -1;
  SaveContactDetails();
  // Abe was never typed again; he reaches the file because the book in memory kept him.
  const std::string file = dir.Read("blocked/INTERNALPB.XML");
  EXPECT_THAT(file, HasSubstr("<Name>Abe</Name>"));
  EXPECT_THAT(file, HasSubstr("<Name>Bea</Name>"));
  EXPECT_FALSE(PhoneListChanged(phonelist::kIntContacts));
}

// Names of any length and with markup characters are stored and read back;
// a control character is dropped as the file is written.
TEST_F(ContactEditingTest, HostileNamesAreStoredWrittenAndReadBack) {
  const std::string longName(100000, 'x');
  // The second name contains its own closing tag, which would end the element early if written
  // unescaped. In the third, the escape stops after 01 because "h" is no hex digit, so the name
  // holds one control character followed by "here".
  for (const std::string& name : {longName, std::string("A<b>&\"c\"</Name>"), std::string("Tab\x01here")}) {
    // Cut to 20 characters so that a failure does not print the name of 100000.
    SCOPED_TRACE(name.substr(0, 20));
    EmptyPhoneList(phone().IntContactList);
    Show(kContactForm);
    Box(CurrentScreenHandle(), "Name", name);
    phone().SelectedEntryIndex = -1;
    SaveContactDetails();
    ASSERT_EQ(phone().IntContactList.size(), 1u);
    // Memory keeps the name exactly as typed, control character included; only the trip through
    // the file drops it.
    EXPECT_EQ(phone().IntContactList[0].Name, name);
    StartPhoneListFiles(dir / "");
    LoadContactsXml(phonelist::kIntContacts);
    ASSERT_TRUE(phone().IntListLoaded);
    ASSERT_EQ(phone().IntContactList.size(), 1u);
    const std::string expected = name == "Tab\x01here" ? "Tabhere" : name;
    EXPECT_EQ(phone().IntContactList[0].Name, expected);
  }
}

// ---- "delete" ----

TEST_F(ContactEditingTest, ADeletionConfirmedRemovesTheSelectedContactAndRefillsTheList) {
  Open("contacts.skin", phonelist::kIntContacts);
  Select(1);
  Word("delete");
  ASSERT_EQ(app().screen.CurScreen, "confirm.skin");
  // "enter" is shared with the keyboards, so this target is what makes it carry out the deletion
  // here.
  EXPECT_EQ(app().command.OSKTarget, "delete");
  Word("enter");
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAre("Ada/0171", "Cyd/0173"));
  EXPECT_EQ(app().screen.CurScreen, "contacts.skin");
  const TouchList& pb = *Screen("contacts.skin")->PB;
  // Max is the index of the last row, so 1 means rows 0 and 1.
  EXPECT_EQ(pb.Max(), 1) << "two rows left";
  EXPECT_THAT(BookFile(), Not(HasSubstr("Bob")));
  EXPECT_THAT(BookFile(), HasSubstr("Cyd"));
}

TEST_F(ContactEditingTest, TheLastContactDeletedLeavesOneEmptyRecord) {
  phone().IntContactList = {EditedPerson("Ada", "0171")};
  Open("contacts.skin", phonelist::kIntContacts);
  Select(0);
  Word("delete");
  Word("enter");
  // The book goes back to its single empty record, the same state that the next "add" fills in
  // place.
  ASSERT_EQ(phone().IntContactList.size(), 1u);
  EXPECT_TRUE(phone().IntContactList[0].Name.empty());
  EXPECT_TRUE(phone().IntContactList[0].PhoneMobil.empty());
}

TEST_F(ContactEditingTest, ThePhonesBookIsNeverDeletedFrom) {
  Open("contacts.skin", phonelist::kPhoneContacts);
  Select(0);
  Word("delete");
  // No confirmation opens, so the word is refused at once rather than after "enter".
  EXPECT_EQ(app().screen.CurScreen, "contacts.skin");
  EXPECT_THAT(BookNames(phone().PhoneContactList), ElementsAre("Pia/0181"));
  EXPECT_EQ(phone().IntContactList.size(), 3u);
}

TEST_F(ContactEditingTest, DeleteOnAMessageListDeletesTheMessageShown) {
  PhoneState& p = phone();
  p.SmsInList = {MessageSms("Ada", "0171", "first"), MessageSms("Bob", "0172", "second")};
  p.SmsLoaded = true;
  Open("sms.skin", phonelist::kSmsIn);
  Select(0);  // newest first: the second message
  Word("delete");
  ASSERT_EQ(app().screen.CurScreen, "confirm.skin");
  Word("enter");
  ASSERT_EQ(p.SmsInList.size(), 1u);
  // Row 0 of the screen is index 1 of the list here; using the row as the index would have deleted
  // "first".
  EXPECT_EQ(p.SmsInList[0].text, "first");
  EXPECT_EQ(p.IntContactList.size(), 3u);
}

TEST_F(ContactEditingTest, DeletingRowFortyThousandOfFiftyThousandRemovesExactlyThatContact) {
  std::vector<Contact> book;
  for (int i = 0; i < 50000; ++i) {
    char name[16];
    // The zeros make text order equal number order: C00002 comes before C00010, while C2 would
    // sort after C10. Row and index therefore agree. Six characters and the terminator fit the 16
    // bytes.
    std::snprintf(name, sizeof name, "C%05d", i);
    book.push_back(EditedPerson(name, std::to_string(i)));
  }
  phone().IntContactList = book;
  Open("contacts.skin", phonelist::kIntContacts);
  // 40000 is more than a signed 16-bit number can hold (32767), so a row narrowed anywhere on the
  // way to the deletion would hit the wrong contact.
  Select(40000);
  ASSERT_EQ(phone().ContactName, "C40000");
  Word("delete");
  Word("enter");
  book.erase(book.begin() + 40000);
  EXPECT_THAT(BookNames(phone().IntContactList), ElementsAreArray(BookNames(book)));
}

// ---- The keyboards fill the form ----

TEST_F(ContactEditingTest, ModifyOpensTheKeyboardOfTheFocusedFieldAndEnterFillsIt) {
  Open("contacts.skin", phonelist::kIntContacts);
  Select(0);
  Word("contacts");
  ASSERT_EQ(app().screen.CurScreen, kContactForm);
  struct Case {
    const char* tag;
    const char* keyboard;
    const char* typed;
  };
  // One field of digits and one of text, since the focused field decides which keyboard opens.
  for (const Case& c : {Case{"numberfax", "numosk.skin", "0301"}, Case{"city", "osk.skin", "York"}}) {
    SCOPED_TRACE(c.tag);
    SkinForm* form = Screen(kContactForm);
    // The focus is kept as a position in the form, not as a tag: 4 for "numberfax", 7 for "city".
    for (size_t i = 0; i < form->txt.size(); ++i)
      if (form->txt[i]->Tag == c.tag) form->LastTextbox = static_cast<int16_t>(i);
    Word("modify");
    ASSERT_EQ(app().screen.CurScreen, c.keyboard);
    Screen(c.keyboard)->txt[0]->SetText(c.typed);
    Word("enter");
    ASSERT_EQ(app().screen.CurScreen, kContactForm);
    EXPECT_EQ(FormBox(c.tag).Text(), c.typed);
  }
  // One save after both rounds: the fax number typed first must have survived the second trip to a
  // keyboard. The name did not change, so the contact is still row 0.
  Word("save");
  EXPECT_EQ(phone().IntContactList[0].Fax, "0301");
  EXPECT_EQ(phone().IntContactList[0].City, "York");
}

}  // namespace
}  // namespace dw::test
