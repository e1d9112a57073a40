// The phone screens' codes: every phone label code with a phone state of
// the test, the entry date in the "dateformat" pattern, the contact picture
// kept inside its folder, the signal and battery sliders and the phone
// indicators once the phone's values are installed.
#include <gtest/gtest.h>

#include <string>

#include "phone/state/ContactPicture.h"
#include "platform/forms/TextBox.h"
#include "skin/SkinFixture.h"
#include "values/ClockFormat.h"
#include "values/GetIndicatorState.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"
#include "values/PhoneCodes.h"

namespace dw::test {
namespace {

class PhoneCodesTest : public SkinTest {
 protected:
  // The base set-up runs first and the phone's values are installed on top of it, before a test
  // body asks for its first code.
  void SetUp() override {
    SkinTest::SetUp();
    InstallPhoneValues();
  }
  static std::string Label(const std::string& code) { return GetLabelText(code, ""); }
  // Indicators need the screen's handle, which labels do not: the manual number indicator reads a
  // text box on that screen.
  std::string State(const std::string& code) { return GetIndicatorState(code, handle); }
  // Returns a reference into the app's state, so a value set through it is what the next Label or
  // State call reads.
  PhoneState& Phone() { return app().phone; }
};

// Each field gets its own value, so a code that reads the wrong field shows up. The picture
// follows CallName (Ada), not ContactName (Bob). Codes match in either case, "||" joins parts, and
// a part that starts with "=" is literal text.
TEST_F(PhoneCodesTest, EveryLabelCodeShowsItsValue) {
  PhoneState& p = Phone();
  app().shell.contactspicturespath = "/pics/";
  p.CallName = "Ada";
  p.CallNumber = "+49 555";
  p.CallStateText = "In call:";
  p.ContactPhoneHome = "111";
  p.ContactPhoneMobil = "222";
  p.ContactPhoneWork = "333";
  p.ContactFax = "444";
  p.ContactPhoneOther = "555";
  p.ContactField = "0800";
  p.PhoneListTitle = "SMS Inbox";
  p.ContactName = "Bob";
  p.PhoneOperator = "Net";
  p.PhoneDeviceName = "N95";
  p.PhoneProgramVersion = "2.1";
  p.EntryNumber = "666";
  p.EntryName = "Cy";
  p.EntryTime = "10:05";
  p.EntryDate = "2009/04/20";
  app().shell.dateformat = "dd.mm.yyyy";
  const std::pair<const char*, const char*> cases[] = {
      {"call_name_rozed", "Ada"},
      {"CALL_NUMBER_ROZED", "+49 555"},
      {"callstate_rozed", "In call:"},
      {"number_home_rozed", "111"},
      {"number_mobil_rozed", "222"},
      {"number_work_rozed", "333"},
      {"number_fax_rozed", "444"},
      {"number_other_rozed", "555"},
      {"number_manual_rozed", "0800"},
      {"inlist_rozed", "SMS Inbox"},
      {"active_contact_rozed", "Bob"},
      {"operator_rozed", "Net"},
      {"phonename_rozed", "N95"},
      {"rozed_version", "2.1"},
      {"contactpic_rozed", "/pics/Ada.jpg"},
      {"sms_number_rozed", "666"},
      {"sms_name_rozed", "Cy"},
      {"sms_date_rozed", "20.04.2009"},
      {"sms_time_rozed", "10:05"},
      {"number_home_rozed||number_other_rozed", "111555"},
      {"=Home: ||number_home_rozed", "Home: 111"},
      {" number_home_rozed", ""},  // a stray blank matches no code
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(Label(code), want) << code;

  // An empty value adds nothing to the text around it.
  p.ContactPhoneHome.clear();
  EXPECT_EQ(Label("number_home_rozed||number_other_rozed"), "555");
}

// The stored date may have the year first or the day first, with "/", "-" or "." between. Text
// that is not exactly one real date comes back unchanged: "2009/02/30" stays as stored, while
// "2009/4/5" with "dd.mm.yy" is padded and cut to "05.04.09".
TEST_F(PhoneCodesTest, TheEntryDateIsReadAndWrittenInTheDateFormat) {
  struct Case {
    const char* stored;
    const char* format;
    const char* want;
  };
  const Case cases[] = {
      {"2009/04/20", "dd.mm.yyyy", "20.04.2009"},
      {"2009-04-20", "dd-mm-yyyy", "20-04-2009"},
      {"20.04.2009", "yyyy mm dd", "2009 04 20"},
      {"2009/4/5", "dd.mm.yy", "05.04.09"},
      {"soon", "dd.mm.yyyy", "soon"},
      {"2009/02/30", "dd.mm.yyyy", "2009/02/30"},  // no such day
      {"2009/04/20 10:00", "dd.mm.yyyy", "2009/04/20 10:00"},
      {"-2009/04/20", "dd.mm.yyyy", "-2009/04/20"},
      {"", "dd.mm.yyyy", ""},
  };
  for (const Case& c : cases) {
    app().shell.dateformat = c.format;
    Phone().EntryDate = c.stored;
    EXPECT_EQ(Label("sms_date_rozed"), c.want) << c.stored << " in " << c.format;
  }
  // Without a pattern, the system's short date of that day.
  app().shell.dateformat = "";
  // The date is stored day first here, so it must still be parsed although there is no pattern to
  // write it with.
  Phone().EntryDate = "20.04.2009";
  const platform::LocalDateTime day{2009, 4, 20, 0, 0, 0, 0};
  // The expected text comes from ShortDateText itself, so the test holds whatever short date form
  // the system uses. The check after it rules out that both sides agree only because they are
  // empty.
  EXPECT_EQ(Label("sms_date_rozed"), ShortDateText(day));
  EXPECT_NE(ShortDateText(day), "");
}

// The sign beside Keep: the message shown is in the archive when it was
// opened from there or the archive holds one of the same number, text,
// date and time.
TEST_F(PhoneCodesTest, TheKeptSignReadsWhetherTheArchiveHoldsTheMessageShown) {
  PhoneState& p = Phone();
  // Both entries have the same name and number, so only text, date and time tell them apart. The
  // loop below never sets EntryName, so a match can't depend on the name.
  p.SmsArchiveList = {SmsEntry{"Cy", "666", "See you", "2009/04/20", "10:05", ""},
                      SmsEntry{"Cy", "666", "Later", "2009/04/21", "11:00", ""}};
  struct Case {
    const char* name;
    const char* number;
    const char* text;
    const char* date;
    const char* time;
    int16_t list;
    int32_t index;
    const char* want;
  };
  constexpr int16_t kInbox = 7, kArchive = 10;
  // From the inbox the index plays no part: index 3 lies outside the two archived entries, yet the
  // second one is found by its content. From the archive a valid index is enough, even when the
  // text has changed; index 5 is not valid and nothing matches by content. A message without text
  // shows no sign, even at archive index 0.
  const Case cases[] = {
      {"the same message from the inbox", "666", "See you", "2009/04/20", "10:05", kInbox, 0, "In the archive"},
      {"the second archived one", "666", "Later", "2009/04/21", "11:00", kInbox, 3, "In the archive"},
      {"another text", "666", "See you!", "2009/04/20", "10:05", kInbox, 0, ""},
      {"another sender", "667", "See you", "2009/04/20", "10:05", kInbox, 0, ""},
      {"another time", "666", "See you", "2009/04/20", "10:06", kInbox, 0, ""},
      {"opened from the archive, changed since", "666", "Changed", "2009/04/20", "10:05", kArchive, 0,
       "In the archive"},
      {"an index outside the archive", "666", "Changed", "2009/04/20", "10:05", kArchive, 5, ""},
      {"no text", "666", "", "", "", kArchive, 0, ""},
  };
  // Every field the cases differ in is set on each round, so nothing carries over from the case
  // before.
  for (const Case& c : cases) {
    p.EntryNumber = c.number;
    p.EntryText = c.text;
    p.EntryDate = c.date;
    p.EntryTime = c.time;
    p.PhoneListNo = c.list;
    p.SmsIndex = c.index;
    EXPECT_EQ(Label("sms_kept_rozed"), c.want) << c.name;
  }
}

// A name that holds a slash, a backslash or a control character, or is "..", gives an empty path
// instead of a cleaned-up one. Blanks and letters beyond ASCII pass unchanged, and an empty name
// still gives "/pics/.jpg".
TEST_F(PhoneCodesTest, TheContactPictureStaysInsideItsFolder) {
  app().shell.contactspicturespath = "/pics/";
  const std::pair<const char*, const char*> cases[] = {
      {"Ada Lovelace", "/pics/Ada Lovelace.jpg"},
      {"", "/pics/.jpg"},
      {"Jürgen", "/pics/Jürgen.jpg"},
      {"../../etc/passwd", ""},
      {"..", ""},
      {"a/b", ""},
      {"a\\b", ""},
      {"line\nbreak", ""},
      {"tab\tname", ""},
  };
  for (const auto& [name, want] : cases) {
    Phone().CallName = name;
    EXPECT_EQ(Label("contactpic_rozed"), want) << name;
    // Asked directly as well as through the label, so both ways must refuse the same names.
    EXPECT_EQ(ContactPicturePath(name), want) << name;
  }
  // The setting may be written the Windows way.
  app().shell.drivemap = "C=/srv/car";
  // The drive map turns "c:" into /srv/car although the letter's case differs, and the backslashes
  // become slashes, so the folder reads /srv/car/Pictures/.
  app().shell.contactspicturespath = "c:\\Pictures\\";
  EXPECT_EQ(ContactPicturePath("Ada"), "/srv/car/Pictures/Ada.jpg");
}

TEST_F(PhoneCodesTest, SignalAndBatterySlidersScaleThePercentOnce) {
  // The full range is 65536: 40 percent is 40 * 65536 / 100 = 26214.4, cut to 26214, and 50
  // percent is exactly 32768. A value scaled twice would miss these by far.
  const std::pair<int16_t, int32_t> cases[] = {{0, 0}, {40, 26214}, {50, 32768}, {100, 65536}};
  for (const auto& [percent, want] : cases) {
    Phone().PhoneSignal = percent;
    Phone().BatteryLevel = percent;
    EXPECT_EQ(GetSliderValue("signal_strength_rozed", false), want) << percent;
    EXPECT_EQ(GetSliderValue("Battery_Strength_Rozed", true), want) << percent;
  }
}

TEST_F(PhoneCodesTest, IndicatorsReadTheNumbersAndFlags) {
  PhoneState& p = Phone();
  struct Number {
    const char* code;
    std::string PhoneState::*field;
  };
  const Number numbers[] = {{"inumber_home_rozed", &PhoneState::ContactPhoneHome},
                            {"inumber_work_rozed", &PhoneState::ContactPhoneWork},
                            {"inumber_mobil_rozed", &PhoneState::ContactPhoneMobil},
                            {"inumber_fax_rozed", &PhoneState::ContactFax},
                            {"inumber_other_rozed", &PhoneState::ContactPhoneOther}};
  // Fields filled in earlier rounds stay filled, so a code that reads one of them by mistake fails
  // its "False" check before its own field is set.
  for (const Number& n : numbers) {
    EXPECT_EQ(State(n.code), "False") << n.code;
    p.*n.field = "12";
    EXPECT_EQ(State(n.code), "True") << n.code;
  }
  struct Flag {
    const char* code;
    bool PhoneState::*field;
  };
  const Flag flags[] = {{"missed_call_rozed", &PhoneState::MissedCallFlag},
                        {"battery_charging_rozed", &PhoneState::BatteryCharging},
                        {"phone_connected_rozed", &PhoneState::PhoneLinkUp},
                        {"headset_connected_rozed", &PhoneState::HSPConnected},
                        {"sms_arrived_rozed", &PhoneState::IncomingSmsFlag},
                        {"incoming_call_rozed", &PhoneState::IncomingCallFlag}};
  // Works like the loop above: flags already raised stay raised, so each code must follow its own
  // flag.
  for (const Flag& f : flags) {
    EXPECT_EQ(State(f.code), "False") << f.code;
    p.*f.field = true;
    EXPECT_EQ(State(f.code), "True") << f.code;
  }
  // States other than 1, 2 and 3 fall back to the empty picture, here tried with 0 and -1. The
  // result is the picture's full path in the skin folder, not "True" or "False".
  const std::pair<int16_t, const char*> sms[] = {
      {1, "smssending.gif"}, {2, "smssent.gif"}, {3, "smsnotsent.gif"}, {0, "smsempty.gif"}, {-1, "smsempty.gif"}};
  for (const auto& [state, picture] : sms) {
    p.SmsSendState = state;
    EXPECT_EQ(State("smsstatus"), skin.Path() + picture) << state;
  }
}

TEST_F(PhoneCodesTest, TheManualNumberIndicatorFillsTheFieldTheLabelShows) {
  // The box is found by its Tag, which is the label's code without the indicator's leading "i".
  screen().txt[0]->Tag = "number_manual_rozed";
  screen().txt[0]->SetText("0800 123");
  // Reading this indicator has a side effect: it copies the box's text into ContactField. The
  // label reads only that field, so State has to run before the two checks below.
  EXPECT_EQ(State("inumber_manual_rozed"), "True");
  EXPECT_EQ(Phone().ContactField, "0800 123");
  EXPECT_EQ(Label("number_manual_rozed"), "0800 123");
}

}  // namespace
}  // namespace dw::test
