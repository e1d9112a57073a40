/*
 * Checks which phone list a screen shows, first when a command word asks for one and then when the
 * screen itself is entered. The word tests send text through the fixture and read the outcome from
 * the screen's CurInList and from the recorded labels, skin loads and log lines. The screen tests
 * drive Enter with the screen being left and the tag of the one being entered, since both decide
 * the result. Both groups share the phone state in app(), so a list or a name set by one step is
 * what the next step starts from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "phone/PhoneListFixture.h"
#include "playback/ScreenChangeFixture.h"
#include "values/PhoneCodes.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- The words ----

TEST_F(PhoneListTest, EachShowWordShowsItsList) {
  // The position of a word is the number of its list, so the order must follow the phonelist
  // constants. The last word is in capitals to show that letter case does not matter.
  const char* words[] = {"showinternallist", "showphonelist",   "showsimlist",     "showallcalls",
                         "showreceivedcalls", "showdialedcalls", "showmissedcalls", "showreceivedsms",
                         "showoutgoingsms",  "showsentsms",     "SHOWARCHIVEDSMS"};
  const ScreenHandle s = PhoneScreen("rozed.skin");
  for (int16_t list = 0; list < phonelist::kCount; ++list) {
    Word(words[list]);
    EXPECT_EQ(s->CurInList, list) << words[list];
    EXPECT_EQ(labels.back(), "inlist_rozed=" + phone().PhoneListTitles[static_cast<size_t>(list)]);
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(PhoneListTest, DetailsOpensTheSelectedMessageOnlyFromAMessageList) {
  phone().SmsOutList = {{"Ada", "1", "hi", "", "", "out"}};
  phone().SmsInList = {{"Bob", "2", "yo", "", "", "in "}};
  const ScreenHandle s = PhoneScreen("rozed.skin", phonelist::kAllCalls);
  // On a list of contacts or calls the word loads nothing and the screen stays.
  for (int16_t list : {phonelist::kIntContacts, phonelist::kAllCalls, phonelist::kMissedCalls}) {
    FillPhoneList(list);
    Word("details");
    EXPECT_THAT(CallsStarting("LoadSkin"), IsEmpty()) << list;
    EXPECT_EQ(app().screen.CurScreen, "rozed.skin");
  }
  FillPhoneList(phonelist::kSmsOut);
  Word("details");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ smsoutdetails.skin"));
  // The first load is forgotten and the screen put back, so that the second half starts from the
  // phone screen again and sees its own load alone.
  calls.clear();
  app().screen.CurScreen = "rozed.skin";
  FillPhoneList(phonelist::kSmsIn);
  EXPECT_EQ(phone().EntryKind, "in");
  // Filling the list has already cut the blank from "in ". It is put back here so that the word
  // itself has to cut it before it builds the name smsindetails.skin.
  phone().EntryKind = "in ";
  Word("details");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ smsindetails.skin"));
  EXPECT_EQ(phone().EntryKind, "in") << "stored back without its blanks";
  s->ShowPB = false;
}

TEST_F(PhoneListTest, SmsOpensTheMessageScreenWhenTheSkinHasOne) {
  app().shell.skinpath = dir.Path() + "skin/";
  // The skin folder now exists but holds no message screen, which is the case the first two words
  // meet.
  dir.Write("skin/menu.skin", "");
  const ScreenHandle s = PhoneScreen("rozed.skin", phonelist::kIntContacts);
  // Without the message screen, the phone screen shows a message list.
  Word("sms");
  EXPECT_EQ(s->CurInList, phonelist::kSmsIn) << "the inbox when no message list was shown";
  // The list comes from PhoneListNo as it stands, even when that is a list of calls.
  phone().PhoneListNo = phonelist::kIncomingCalls;
  Word("sms");
  EXPECT_EQ(s->CurInList, phonelist::kIncomingCalls);
  EXPECT_THAT(CallsStarting("LoadSkin"), IsEmpty());
  // The file is found whatever the letter case of its name.
  dir.Write("skin/SMS.Skin", "");
  Word("sms");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin " + app().shell.skinpath + " sms.skin"));
}

TEST_F(PhoneListTest, SmsOnAnotherScreenDoesNothing) {
  const ScreenHandle s = PhoneScreen("contacts.skin", phonelist::kIntContacts);
  Word("sms");
  EXPECT_EQ(s->CurInList, phonelist::kIntContacts);
  EXPECT_THAT(labels, IsEmpty());
  // The word is still a known one here: it has no effect, but it is not logged as a failed
  // command.
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(PhoneListTest, ContactsTwiceOpensTheListThenTheContact) {
  Word("contacts");
  EXPECT_EQ(app().screen.CurScreen, "contacts.skin");
  Word("contacts");
  EXPECT_EQ(app().screen.CurScreen, "contactdetails.skin");
  Word("CALLS");
  EXPECT_EQ(app().screen.CurScreen, "calls.skin");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ contacts.skin",
                                                     "LoadSkin /skins/ contactdetails.skin",
                                                     "LoadSkin /skins/ calls.skin"));
}

// ---- The lists a phone screen shows when it is shown ----

class PhoneScreenChangeTest : public ScreenChangeTest {
 protected:
  void SetUp() override {
    ScreenChangeTest::SetUp();
    InstallPhoneList();
    InstallPhoneValues();
    PhoneState& p = app().phone;
    p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
    p.PhoneListNo = phonelist::kNone;
    p.UnknownCallerText = "Unknown";
    app().shell.contactspicturespath = "/pics/";
    // List 1 becomes the first list of the phone screen; the contact test sets 0 to open on the
    // internal contacts instead.
    app().shell.standardphonebook = 1;
  }

  // A phone screen as the skin loader makes it, shown now.
  ScreenHandle Shown(const std::string& tag) {
    // A screen shown before is used again, so its CurInList survives from one call to the next.
    // Only a new one starts with no list, which makes Enter choose the first.
    ScreenHandle s = LoadedScreen(tag);
    if (!s) {
      s = AddPlain(tag);
      s->ShowPB = true;
      s->CurInList = phonelist::kNone;
    }
    app().screen.CurScreen = tag;
    Enter(menu, tag);
    return s;
  }
  static ScreenHandle LoadedScreen(const std::string& tag) {
    const int i = FindScreen(tag);
    return i < 0 ? ScreenHandle() : app().screen.Screens[static_cast<size_t>(i)];
  }
};

TEST_F(PhoneScreenChangeTest, AScreenOpensWithItsFirstListThenTheOneItWasLeftOn) {
  const ScreenHandle calls = Shown("calls.skin");
  EXPECT_EQ(calls->CurInList, phonelist::kAllCalls);
  Exec("\"contactsnext\"", calls);
  Shown("calls.skin");
  EXPECT_EQ(calls->CurInList, phonelist::kIncomingCalls);
  EXPECT_EQ(Shown("sms.skin")->CurInList, phonelist::kSmsIn);
}

TEST_F(PhoneScreenChangeTest, ThePhoneScreenComesBackToItsListUnlessItWasTheMissedCalls) {
  const ScreenHandle rozed = Shown("rozed.skin");
  EXPECT_EQ(rozed->CurInList, 1) << "the standard phone book first";
  // Set directly, as if the user had left the screen on this list. Missed calls are not returned
  // to, so list 1 comes back, while the dialed calls below are kept.
  rozed->CurInList = phonelist::kMissedCalls;
  Shown("rozed.skin");
  EXPECT_EQ(rozed->CurInList, 1);
  rozed->CurInList = phonelist::kDialedCalls;
  Shown("rozed.skin");
  EXPECT_EQ(rozed->CurInList, phonelist::kDialedCalls);
}

TEST_F(PhoneScreenChangeTest, TheContactDetailsShowTheContactChosenInTheList) {
  Contact ada;
  ada.Name = "Ada";
  ada.PhoneWork = "030 1234";
  ada.City = "London";
  app().phone.IntContactList = {ada};
  app().shell.standardphonebook = 0;
  const ScreenHandle contacts = Shown("contacts.skin");
  EXPECT_EQ(app().phone.ContactName, "Ada");
  // The details screen is built by hand so that its text boxes exist before it is entered.
  const ScreenHandle details = AddPlain("contactdetails.skin");
  // The tags mix letter cases because they are matched without regard to it. The box tagged notes
  // keeps its old text even when the others are filled.
  for (const char* tag : {"ContactName", "numberwork", "CITY", "notes"}) {
    details->AddTextbox("T,1,1,10,10");
    details->txt.back()->Tag = tag;
    details->txt.back()->SetText("old");
  }
  app().screen.CurScreen = "contactdetails.skin";
  Enter(menu, "contactdetails.skin");
  EXPECT_EQ(details->txt[1]->Text(), "old") << "reached from the menu, the boxes keep their text";
  // Only the screen being left differs from the call above, and that is what fills the boxes.
  Enter(contacts, "contactdetails.skin");
  std::vector<std::string> texts;
  for (size_t i = 0; i < details->txt.size(); ++i) texts.push_back(details->txt[i]->Text());
  EXPECT_THAT(texts, ElementsAre("Ada", "030 1234", "London", "old"));
  EXPECT_EQ(app().values.CoverArtPath, "/pics/Ada.jpg");
}

}  // namespace
}  // namespace dw::test
