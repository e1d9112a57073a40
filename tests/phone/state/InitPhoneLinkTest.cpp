// The reset the phone link makes when it starts: the phone settings brought
// into range, the list files, the call preset, the status cleared, every
// list emptied, and the entry, contact and version kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "phone/state/InitPhoneLink.h"
#include "phone/state/PhoneStateFixture.h"
#include "shell/FileManager.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"

namespace dw::test {
namespace {

// Fills one field besides the name, so the later check on Name, PhoneHome and ZIP joined together
// would show a leftover of either.
Contact Person(const char* name) {
  Contact c;
  c.Name = name;
  c.PhoneHome = "1";
  return c;
}

class InitPhoneLinkTest : public PhoneStateTest {
 protected:
  // The start-up's settings steps on a dw.ini of these lines, then the
  // link's start.
  void StartWith(const std::string& ini) {
    // The reset comes before the runtime is set, so it cannot undo that, and no state from an
    // earlier case reaches the next one.
    ResetApp();
    app().runtime = &platform.Runtime();
    // Written even when the lines are empty: the last settings case expects UTF-8 right after one
    // that asked for ISO-8859-1, so the old file must not linger.
    dir.Write("dw.ini", ini);
    InitFileManager(dir.Path(), dir.Path());
    SetFolderVariables();
    ApplyFolderDefaults();
    AddCollectionDefaults();
    LoadSettings();
    // Has to follow LoadSettings, because it corrects the values that were just loaded.
    InitPhoneLink();
  }
};

TEST_F(InitPhoneLinkTest, PhoneSettingsOutOfRangeAreBroughtIn) {
  struct Case {
    const char* ini;
    int16_t maxcalls;
    int16_t standard;
    const char* encoding;
  };
  // maxcalllistentries keeps 0 to 100, both ends included. A value outside becomes 100, not the
  // nearest end: -1 gives 100, not 0. A negative standardphonebook becomes 0 while 7 stays, and an
  // empty encoding counts as UTF-8, the same as a missing one.
  const Case cases[] = {
      {"maxcalllistentries=-1\r\nstandardphonebook=-3\r\n", 100, 0, "UTF-8"},
      {"maxcalllistentries=0\r\nstandardphonebook=7\r\n", 0, 7, "UTF-8"},
      {"maxcalllistentries=100\r\nphonebooksencoding=\r\n", 100, 0, "UTF-8"},
      {"maxcalllistentries=101\r\nphonebooksencoding=ISO-8859-1\r\n", 100, 0, "ISO-8859-1"},
      {"", 100, 0, "UTF-8"},
  };
  for (const Case& c : cases) {
    StartWith(c.ini);
    EXPECT_EQ(app().shell.maxcalllistentries, c.maxcalls) << c.ini;
    EXPECT_EQ(app().shell.standardphonebook, c.standard) << c.ini;
    EXPECT_EQ(app().shell.phonebooksencoding, c.encoding) << c.ini;
  }
}

TEST_F(InitPhoneLinkTest, TheListFilesAreTheListFolderGluedToTheirNames) {
  // An empty path makes the link fall back to the test's own folder, which the next checks read
  // back from the setting itself.
  app().shell.phonelistspath = "";
  InitPhoneLink();
  // A reference, not a copy, so the checks after each further InitPhoneLink see the new file
  // names.
  const PhoneState& p = app().phone;
  EXPECT_EQ(app().shell.phonelistspath, dir.Path());
  EXPECT_EQ(p.IntContactFile, dir.Path() + "INTERNALPB.XML");
  EXPECT_EQ(p.PhoneContactFile, dir.Path() + "PHONEPB.XML");
  EXPECT_EQ(p.SimContactFile, dir.Path() + "SIMPB.XML");
  EXPECT_EQ(p.CallListFile, dir.Path() + "CALLS.XML");
  EXPECT_EQ(p.SmsFile, dir.Path() + "SMS.XML");

  // A folder without its final separator runs into the names.
  app().shell.phonelistspath = "/x/lists";
  InitPhoneLink();
  EXPECT_EQ(p.IntContactFile, "/x/listsINTERNALPB.XML");
  // Windows separators and a mapped drive letter become the Linux folder.
  app().shell.drivemap = "D=/media/usb";
  // The small d here against the capital D in drivemap shows that the drive letter matches without
  // regard to case. The last backslash becomes the slash before SMS.XML.
  app().shell.phonelistspath = "d:\\phone\\";
  InitPhoneLink();
  EXPECT_EQ(p.SmsFile, "/media/usb/phone/SMS.XML");
}

TEST_F(InitPhoneLinkTest, TheCallPresetIsNamedOnlyWhenThePresetsFolderHoldsIt) {
  // The default presets folder, then one the settings name.
  StartWith("");
  EXPECT_EQ(app().phone.CallPresetName, "");
  dir.Write("MixerPresets/ROZED.pst", "50\r\n");
  // A leftover name, so that the empty value checked below can only come from the start clearing
  // it.
  app().phone.CallPresetSaved = "CALLTMP";
  InitPhoneLink();
  EXPECT_EQ(app().phone.CallPresetName, "ROZED");
  EXPECT_EQ(app().phone.CallPresetSaved, "");
  // The file's case differs from the expected name in both parts: the search ignores case, and the
  // preset is still named ROZED, not as the file spells it.
  dir.Write("presets/rozed.PST", "50\r\n");
  dir.Write("empty/other.pst", "");
  StartWith("presetspath=" + dir / "presets/" + "\r\n");
  EXPECT_EQ(app().phone.CallPresetName, "ROZED");
  // The folder holds only other.pst, which does not count. MixerPresets/ROZED.pst still exists
  // from above, so an empty name also shows that the default folder is not searched once the
  // settings name another.
  StartWith("presetspath=" + dir / "empty/" + "\r\n");
  EXPECT_EQ(app().phone.CallPresetName, "");
}

TEST_F(InitPhoneLinkTest, StatusIsClearedListsEmptiedAndTheEntryAndContactKept) {
  PhoneState& p = app().phone;
  // From here each status field gets a value other than the one expected after the start, so a
  // reset that misses a field fails its check.
  p.PhoneLinkUp = p.HSPConnected = p.BatteryCharging = true;
  p.IncomingCallFlag = p.MissedCallFlag = p.IncomingSmsFlag = true;
  p.PhoneDeviceName = "N95";
  p.PhoneOperator = "Net";
  p.CallStateText = "In call:";
  p.PhoneSignal = 80;
  p.BatteryLevel = 60;
  p.PhoneInitState = p.PhoneBooksState = 3;
  p.IntListRefreshState = p.PhoneBookRefreshState = p.SimBookRefreshState = 2;
  p.CallsRefreshState = p.SmsRefreshState = 3;
  p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
  p.CallState = 4;
  p.RingSilenced = p.CallEndGuard = p.PlayerWasPlaying = true;
  p.RingTicks = 7;
  p.PhoneSilentTicks = 12;
  p.PhoneListNo = 8;
  // Two records, so the later size check of one tells a reset list from an untouched one.
  p.IntContactList = {Person("Ada"), Person("Bob")};
  // The assignments run from right to left, so Ada and Bob reach the staging lists as well as the
  // shown ones.
  p.PhoneContactList = p.PhoneBookStaging = p.SimContactList = p.SimBookStaging = p.IntContactList;
  // These lists already hold one record, so their size proves nothing later; the blank fields of
  // the first record do.
  p.CallList = p.CallStaging = {CallEntry{"Ada", "1", "2009/01/01", "10:00", "in"}};
  p.SmsInList = p.SmsStaging = p.SmsOutList = p.SmsSentList = p.SmsArchiveList = {
      SmsEntry{"Ada", "1", "hi", "2009/01/01", "10:00", "in "}, SmsEntry{}};
  // Kept across a start of the link.
  p.SmsSendState = 2;
  p.EntryName = "Ada";
  p.EntryNumber = "555";
  p.EntryText = "hi";
  p.EntryDate = "2009/04/20";
  p.EntryTime = "10:00";
  p.EntryKind = "in";
  p.ContactName = "Bob";
  p.ContactPhoneHome = "111";
  p.ContactZIP = "12345";
  p.ContactField = "999";
  p.PhoneProgramVersion = "2.1";
  p.PhoneBookIds = {"ME", "SM"};

  InitPhoneLink();

  EXPECT_FALSE(p.PhoneLinkUp || p.HSPConnected || p.BatteryCharging);
  EXPECT_FALSE(p.IncomingCallFlag || p.MissedCallFlag || p.IncomingSmsFlag);
  // The joined text is empty only if each of the three parts is.
  EXPECT_EQ(p.PhoneDeviceName + p.PhoneOperator + p.CallStateText, "");
  EXPECT_EQ(p.PhoneSignal, 0);
  EXPECT_EQ(p.BatteryLevel, 0);
  EXPECT_EQ(p.PhoneInitState + p.PhoneBooksState, 0);
  EXPECT_EQ(p.IntListRefreshState + p.PhoneBookRefreshState + p.SimBookRefreshState + p.CallsRefreshState +
                p.SmsRefreshState,
            0);
  // Unlike the flags around it, this one has to be true after a start.
  EXPECT_TRUE(p.PhoneInitTimedOut);
  EXPECT_FALSE(p.IntListLoaded || p.PhoneBookLoaded || p.SimBookLoaded || p.CallsLoaded || p.SmsLoaded);
  EXPECT_EQ(p.CallState, 0);
  EXPECT_EQ(p.RingTicks, 0);
  EXPECT_FALSE(p.RingSilenced || p.CallEndGuard || p.PlayerWasPlaying);
  EXPECT_EQ(p.PhoneSilentTicks, 0);
  // The reset value is -1, not 0 as for the counters above.
  EXPECT_EQ(p.PhoneListNo, -1);

  // The element type is spelled out so that the pointers to the staging vectors and those taken
  // from records() convert to one const type.
  for (const std::vector<Contact>* list :
       std::initializer_list<const std::vector<Contact>*>{&p.IntContactList.records(), &p.PhoneContactList.records(),
                                                          &p.PhoneBookStaging, &p.SimContactList.records(),
                                                          &p.SimBookStaging}) {
    // An emptied list holds one blank record rather than none. The assertion ends the test on any
    // other size, so front() is never called on an empty vector.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().Name + list->front().PhoneHome + list->front().ZIP, "");
  }
  for (const auto* list : {&p.CallList, &p.CallStaging}) {
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().name + list->front().date + list->front().kind, "");
  }
  for (const auto* list : {&p.SmsInList, &p.SmsStaging, &p.SmsOutList, &p.SmsSentList, &p.SmsArchiveList}) {
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().name + list->front().text + list->front().kind, "");
  }

  EXPECT_EQ(p.SmsSendState, 2);
  // The bars keep the fields apart: text that slipped from one field into its neighbour would
  // otherwise join to the same string.
  EXPECT_EQ(p.EntryName + "|" + p.EntryNumber + "|" + p.EntryText + "|" + p.EntryDate + "|" + p.EntryTime + "|" +
                p.EntryKind,
            "Ada|555|hi|2009/04/20|10:00|in");
  EXPECT_EQ(p.ContactName + "|" + p.ContactPhoneHome + "|" + p.ContactZIP + "|" + p.ContactField, "Bob|111|12345|999");
  EXPECT_EQ(p.PhoneProgramVersion, "2.1");
  EXPECT_EQ(p.PhoneBookIds, (std::vector<std::string>{"ME", "SM"}));
}

TEST_F(InitPhoneLinkTest, AStepThatFailsLeavesTheOthersToRun) {
  // A Rozed.ini that is a folder cannot be read: the captions stay the
  // defaults and every later step still runs.
  std::filesystem::create_directories(dir / "Rozed.ini");
  // This value and the silent ticks below are witnesses for two separate steps: 500 must come back
  // as 100 and 9 as 0, which happens only if the start goes on after the failed read.
  app().shell.maxcalllistentries = 500;
  app().phone.PhoneSilentTicks = 9;
  InitPhoneLink();
  EXPECT_EQ(app().phone.CallCaptions[3], "In call:");
  EXPECT_EQ(app().shell.maxcalllistentries, 100);
  EXPECT_EQ(app().phone.PhoneSilentTicks, 0);
  EXPECT_EQ(app().phone.SmsArchiveList.size(), 1u);
}

}  // namespace
}  // namespace dw::test
