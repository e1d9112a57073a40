// The captions of the phone screens as the link's start reads them from
// Rozed.ini in the Config folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "phone/state/InitPhoneLink.h"
#include "phone/state/PhoneStateFixture.h"

namespace dw::test {
namespace {

using ::testing::HasSubstr;

// Each test writes Rozed.ini into the fixture's scratch folder, calls InitPhoneLink and compares
// the captions it finds in app().phone afterwards. The file has to be in place before the call,
// because the captions are read during it. Phone() gives a reference to the live state, so it
// shows the outcome of the latest start. One App serves a whole test, so tests that start the link
// more than once also cover what an earlier start leaves behind.
class RozedCaptionsTest : public PhoneStateTest {
 protected:
  const PhoneState& Phone() const { return app().phone; }
};

TEST_F(RozedCaptionsTest, WithoutTheFileEveryCaptionHasItsDefault) {
  InitPhoneLink();
  const PhoneState& p = Phone();
  EXPECT_EQ(p.UnknownCallerText, "Unknown");
  EXPECT_EQ(p.CallCaptions[0], "");
  EXPECT_EQ(p.CallCaptions[1], "Call from:");
  EXPECT_EQ(p.CallCaptions[2], "Dialing:");
  EXPECT_EQ(p.CallCaptions[3], "In call:");
  EXPECT_THAT(p.PhoneListTitles,
              ::testing::ElementsAre("Internal Contacts", "Phone Contacts", "SIM Card Contacts", "All Calls",
                                     "Incoming Calls", "Dialed Calls", "Missed Calls", "SMS Inbox", "SMS Outbox",
                                     "SMS Sent", "SMS Archiv"));
}

// All cases share one App and overwrite the same file, so a case that expects "SMS Inbox" also
// needs the start to drop the previous caption: the tab case runs after one that set "kept".
TEST_F(RozedCaptionsTest, LinesReplaceTheirCaptionByTheLineRules) {
  struct Case {
    const char* name;
    const char* file;
    std::string (*caption)(const PhoneState&);
    const char* want;
  };
  // These lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // They pick the caption out of the state after each start.
  auto inCall = [](const PhoneState& p) { return p.CallCaptions[3]; };
  auto ringing = [](const PhoneState& p) { return p.CallCaptions[1]; };
  auto smsIn = [](const PhoneState& p) { return p.PhoneListTitles[7]; };
  auto unknown = [](const PhoneState& p) { return p.UnknownCallerText; };
  const Case cases[] = {
      {"key in any case, blanks trimmed", "In_Call = Im Gespräch\r\n", inCall, "Im Gespräch"},
      {"value ends at a second =", "incoming_call=Ruf=x\r\n", ringing, "Ruf"},
      {"a comment", "#smsin=x\r\n", smsIn, "SMS Inbox"},
      {"blanks before # make a key that names nothing", "  #smsin=x\r\n", smsIn, "SMS Inbox"},
      {"the later of two lines wins", "smsin=first\r\nSMSIN=second\r\n", smsIn, "second"},
      {"an empty value is a caption too", "unknown_caller=\r\n", unknown, ""},
      {"unknown key and line without = skipped", "nosuchkey=x\r\nsmsin\r\n\r\n   \r\nsmsin=kept\r\n", smsIn,
       "kept"},
      {"tabs are text, not blanks", "\tsmsin=x\r\n", smsIn, "SMS Inbox"},
      {"LF line ends", "in_call=a\nsmsin=b\n", inCall, "a"},
  };
  for (const Case& c : cases) {
    dir.Write("Rozed.ini", c.file);
    InitPhoneLink();
    EXPECT_EQ(c.caption(Phone()), c.want) << c.name;
  }
}

// Here a lone carriage return ends a line, and byte E4 has to come out as the UTF-8 "ä" of the
// expected text. The file name also differs in case from the usual Rozed.ini and must still be
// found.
TEST_F(RozedCaptionsTest, AWindows1252FileWithCarriageReturnsReadsTheSame) {
  // The literal is split after \xE4 because a hex escape takes every hex digit that follows, and
  // the "c" would become part of it.
  dir.Write("rozed.INI", "in_call = Im Gespr\xE4""ch\rUnknown_Caller=Unbekannt\rsmsarchiv=Archiv\r");
  InitPhoneLink();
  EXPECT_EQ(Phone().CallCaptions[3], "Im Gespräch");
  EXPECT_EQ(Phone().UnknownCallerText, "Unbekannt");
  EXPECT_EQ(Phone().PhoneListTitles[10], "Archiv");
}

TEST_F(RozedCaptionsTest, BrokenLinesAreNamedInTheLogAndLoseNothing) {
  dir.Write("Rozed.ini", "smsin=Eingang\r\nwhat is this\r\nsmsinn=x\r\nbad\x01line\r\nsmsout=Ausgang\r\n");
  InitPhoneLink();
  EXPECT_EQ(Phone().PhoneListTitles[7], "Eingang");
  EXPECT_EQ(Phone().PhoneListTitles[8], "Ausgang");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("WARNING! Rozed.ini line 2 holds no \"=\" and is skipped: what is this"));
  EXPECT_THAT(log, HasSubstr("WARNING! Rozed.ini line 3 names no caption (\"smsinn\") and is skipped"));
  EXPECT_THAT(log, HasSubstr("line 4 holds no \"=\" and is skipped: bad\\x01line"));
}

// The second file has no smsin line, so "Eingang" would survive if a start only applied the lines
// it finds.
TEST_F(RozedCaptionsTest, ARestartPutsBackTheDefaultsBeforeReadingAgain) {
  dir.Write("Rozed.ini", "smsin=Eingang\r\n");
  InitPhoneLink();
  EXPECT_EQ(Phone().PhoneListTitles[7], "Eingang");
  dir.Write("Rozed.ini", "smsout=Ausgang\r\n");
  InitPhoneLink();
  EXPECT_EQ(Phone().PhoneListTitles[7], "SMS Inbox");
  EXPECT_EQ(Phone().PhoneListTitles[8], "Ausgang");
}

}  // namespace
}  // namespace dw::test
