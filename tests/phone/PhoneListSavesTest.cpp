// Phone lists saved as they change: a list's file written at once and
// surviving a kill, the changed marks and what clears them, a failed save
// tried again, the link's restart writing what changed before it empties
// the lists, and the message lists read before any change so none is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "phone/PhoneListFilesFixture.h"
#include "support/ChildProcess.h"
#include "support/DebugLogTexts.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

Contact Named(const std::string& name, const std::string& mobile) {
  Contact c;
  c.Name = name;
  c.PhoneMobil = mobile;
  return c;
}

std::vector<std::string> Names(const std::vector<Contact>& list) {
  std::vector<std::string> out;
  for (const Contact& c : list) out.push_back(c.Name + "/" + c.PhoneMobil);
  return out;
}
std::vector<std::string> Texts(const std::vector<SmsEntry>& list) {
  std::vector<std::string> out;
  for (const SmsEntry& s : list) out.push_back(s.text);
  return out;
}
std::vector<std::string> Calls(const std::vector<CallEntry>& list) {
  std::vector<std::string> out;
  for (const CallEntry& c : list) out.push_back(c.date + "|" + c.time + "|" + c.kind + "|" + c.name + "|" + c.number);
  return out;
}

std::string SmsEntryXml(const std::string& text, const std::string& type) {
  return "<SMS><Name>Ada</Name><Number>1</Number><Date>2009/04/20</Date><Time>10:00</Time><Text>" + text +
         "</Text><Type>" + type + "</Type></SMS>";
}
std::string SmsFileXml(const std::string& entries) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><AllSMS>)" + entries + "</AllSMS>";
}
SmsEntry Outgoing(const std::string& text) { return SmsEntry{"Bob", "2", text, "2009/04/21", "11:00", "out"}; }

class PhoneListSavesTest : public PhoneListFilesFixture {
 protected:
  // The message lists as a fresh link start reads them from SMS.XML.
  PhoneState ReadBackSms() {
    StartLink();
    LoadSmsXml();
    return app().phone;
  }

  std::vector<std::string> LinesStarting(const char* prefix) const {
    return TextsStarting(DebugLogTexts(Log()), prefix);
  }
};

// The program is killed right after the user's edit: no close runs, and the
// file still holds the edit, whole.
TEST_F(PhoneListSavesTest, AnEditSavedAtOnceSurvivesAKill) {
  PhoneState& p = app().phone;
  dir.Write("INTERNALPB.XML", R"(<?xml version="1.0" encoding="UTF-8"?><AddressBook><AddressBookEntry>)"
                              "<Name>Ada</Name><PhoneMobil>111</PhoneMobil></AddressBookEntry></AddressBook>");
  StartLink();
  const int code = RunInChild({}, [&] {
    LoadContactsXml(0);
    p.IntContactList.push_back(Named("Bob", "222"));
    SavePhoneList(phonelist::kIntContacts);
    ::raise(SIGKILL);
    return 0;
  });
  EXPECT_EQ(code, -1) << "the child was to die by SIGKILL";
  LoadContactsXml(0);
  EXPECT_TRUE(p.IntListLoaded);
  EXPECT_EQ(Names(p.IntContactList), (std::vector<std::string>{"Ada/111", "Bob/222"}));
  EXPECT_TRUE(LinesStarting("WARNING! Phone lists").empty());
  // Nothing but the file itself is left in the folder.
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_TRUE(entry.path().filename() == "INTERNALPB.XML" || entry.path().filename() == "dw.ini" ||
                entry.path().filename() == "debug.txt")
        << entry.path();
}

// Every list number saves the one file that holds it; a number that names
// no list saves nothing, and a list never loaded leaves its file alone and
// stays marked.
TEST_F(PhoneListSavesTest, SavingAListWritesTheFileOfItsNumberOnly) {
  PhoneState& p = app().phone;
  struct Case {
    int16_t list;
    const char* file;  // "" when nothing is written
  };
  const Case cases[] = {
      {phonelist::kIntContacts, "INTERNALPB.XML"}, {phonelist::kPhoneContacts, "PHONEPB.XML"},
      {phonelist::kSimContacts, "SIMPB.XML"},      {phonelist::kAllCalls, "CALLS.XML"},
      {phonelist::kMissedCalls, "CALLS.XML"},      {phonelist::kSmsIn, "SMS.XML"},
      {phonelist::kSmsArchive, "SMS.XML"},         {phonelist::kNone, ""},
      {11, ""},
  };
  const char* const files[] = {"INTERNALPB.XML", "PHONEPB.XML", "SIMPB.XML", "CALLS.XML", "SMS.XML"};
  for (const Case& c : cases) {
    for (const char* f : files) fs::remove(dir / f);
    StartLink();
    p.IntContactList = p.PhoneContactList = p.SimContactList = {Named("Ada", "1")};
    p.CallList = {CallEntry{"Ada", "1", "2009/04/20", "10:00", "in"}};
    p.SmsInList = p.SmsArchiveList = {Outgoing("hi")};
    p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
    SavePhoneList(c.list);
    for (const char* f : files)
      EXPECT_EQ(fs::exists(dir / f), std::string(f) == c.file) << "list " << c.list << ", " << f;
    for (int16_t list = 0; list < phonelist::kCount; ++list) EXPECT_FALSE(PhoneListChanged(list)) << c.list;
  }

  // Not loaded: its file may hold what was never read.
  StartLink();
  dir.Write("CALLS.XML", "<AllCalls>never read</AllCalls>");
  p.CallList = {CallEntry{"Bob", "2", "", "", "in"}};
  SavePhoneList(phonelist::kDialedCalls);
  EXPECT_EQ(dir.Read("CALLS.XML"), "<AllCalls>never read</AllCalls>");
  EXPECT_TRUE(PhoneListChanged(phonelist::kAllCalls));
  EXPECT_TRUE(PhoneListChanged(phonelist::kIncomingCalls)) << "one mark for the whole call log";
  EXPECT_FALSE(PhoneListChanged(phonelist::kSmsIn));
  EXPECT_TRUE(LinesStarting("ERROR: Phone lists").empty());
}

// Answers from the phone only mark their list; the close writes every
// loaded list and clears the marks of those it wrote.
TEST_F(PhoneListSavesTest, MarksAreClearedByTheWriteThatSavesTheirFile) {
  PhoneState& p = app().phone;
  StartLink();
  p.PhoneContactList = {Named("Ada", "1")};
  p.PhoneBookLoaded = true;
  MarkPhoneListChanged(phonelist::kPhoneContacts);
  MarkPhoneListChanged(phonelist::kSmsSent);  // the messages are not loaded
  EXPECT_FALSE(fs::exists(dir / "PHONEPB.XML")) << "a mark writes nothing by itself";
  SavePhoneListsXml();
  EXPECT_TRUE(fs::exists(dir / "PHONEPB.XML"));
  EXPECT_FALSE(PhoneListChanged(phonelist::kPhoneContacts));
  EXPECT_TRUE(PhoneListChanged(phonelist::kSmsIn));
  EXPECT_FALSE(fs::exists(dir / "SMS.XML"));
}

// A save into a read-only folder fails with the writer's ERROR line and
// keeps the mark; once the folder is writable the next save, the close or
// the link's next start writes the file. Run as an ordinary user would,
// whom a folder's mode stops.
TEST_F(PhoneListSavesTest, AFailedSaveKeepsTheMarkAndTheNextSaveWrites) {
  PhoneState& p = app().phone;
  struct Case {
    const char* what;
    std::function<void()> failingSave;
    std::function<void()> laterSave;
  };
  const std::string ro = dir / "ro/";
  const Case cases[] = {
      {"saved again", [] { SavePhoneList(phonelist::kIntContacts); },
       [] { SavePhoneList(phonelist::kIntContacts); }},
      {"the close", [] { SavePhoneList(phonelist::kIntContacts); }, [] { SavePhoneListsXml(); }},
      // The restart keeps the list it could not write, flags and all.
      {"a restart, then the close", [] { InitPhoneLink(); }, [] { SavePhoneListsXml(); }},
  };
  for (const Case& c : cases) {
    RemoveDebugLog(dir / "debug.txt");
    fs::remove_all(ro);
    fs::create_directories(ro);
    p.IntListChanged = false;  // the last case's edit, saved by its child only
    StartLinkIn(ro);
    p.IntContactList = {Named("Ada", "111"), Named("Bob", "222")};
    p.IntListLoaded = p.IntListChanged = true;
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    const int code = RunInChild({.obeyFileModes = true}, [&] {
      c.failingSave();
      if (fs::exists(ro + "INTERNALPB.XML")) return 2;
      if (!PhoneListChanged(phonelist::kIntContacts) || !p.IntListLoaded) return 3;
      if (Names(p.IntContactList) != std::vector<std::string>{"Ada/111", "Bob/222"}) return 4;
      fs::permissions(ro, fs::perms::owner_all);
      c.laterSave();
      return PhoneListChanged(phonelist::kIntContacts) ? 5 : 0;
    });
    fs::permissions(ro, fs::perms::owner_all);
    EXPECT_EQ(code, 0) << c.what;
    EXPECT_NE(dir.Read("ro/INTERNALPB.XML").find("<Name>Bob</Name><PhoneHome></PhoneHome>"), std::string::npos)
        << c.what;
    const std::vector<std::string> errors = LinesStarting("ERROR: Phone lists");
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_TRUE(errors[0].starts_with("ERROR: Phone lists: cannot write " + ro + "INTERNALPB.XML")) << errors[0];
  }
}

// The link starting again writes the lists marked changed before it empties
// them; the lists then read back as they were, and a file whose list was
// not marked is not touched.
TEST_F(PhoneListSavesTest, ARestartWritesTheChangedListsFirst) {
  PhoneState& p = app().phone;
  StartLink();
  const std::vector<CallEntry> calls = {CallEntry{"Ada", "1", "2009/04/20", "10:00", "in"},
                                        CallEntry{"|-un-|", "2", "2009/04/20", "10:05", "missed"}};
  p.CallList = calls;
  p.CallsLoaded = true;
  MarkPhoneListChanged(phonelist::kAllCalls);
  const std::string bookBytes = R"(<?xml version="1.0" encoding="UTF-8"?><AddressBook><AddressBookEntry>)"
                                "<Name>Ada</Name></AddressBookEntry></AddressBook>";
  dir.Write("INTERNALPB.XML", bookBytes);
  LoadContactsXml(0);
  p.IntContactList.push_back(Named("Only in memory", "9"));  // changed, but never marked
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(dir / "INTERNALPB.XML", old);

  InitPhoneLink();
  EXPECT_TRUE(fs::exists(dir / "CALLS.XML"));
  EXPECT_FALSE(PhoneListChanged(phonelist::kAllCalls));
  EXPECT_FALSE(p.CallsLoaded || p.IntListLoaded);
  EXPECT_EQ(p.CallList.size(), 1u);
  EXPECT_EQ(p.IntContactList.size(), 1u);
  EXPECT_EQ(dir.Read("INTERNALPB.XML"), bookBytes);
  EXPECT_EQ(fs::last_write_time(dir / "INTERNALPB.XML"), old);

  LoadCallsXml();
  EXPECT_EQ(Calls(p.CallList), Calls(calls));
}

// Before a change to a message list the messages are read, so the change
// joins them in the file instead of replacing them.
TEST_F(PhoneListSavesTest, MessagesAreReadBeforeAChangeSoNoneIsLost) {
  PhoneState& p = app().phone;
  const std::string three =
      SmsFileXml(SmsEntryXml("one", "Outbox") + SmsEntryXml("two", "Outbox") + SmsEntryXml("three", "Outbox"));

  // Three on file, never loaded: a fourth joins them.
  dir.Write("SMS.XML", three);
  StartLink();
  EnsureSmsLoaded();
  EXPECT_TRUE(p.SmsLoaded);
  p.SmsOutList.push_back(Outgoing("four"));
  SavePhoneList(phonelist::kSmsOut);
  EXPECT_EQ(Texts(ReadBackSms().SmsOutList), (std::vector<std::string>{"one", "two", "three", "four"}));

  // No file: the first message written makes it.
  fs::remove(dir / "SMS.XML");
  StartLink();
  EnsureSmsLoaded();
  EXPECT_TRUE(p.SmsLoaded);
  p.SmsOutList = {Outgoing("first")};
  SavePhoneList(phonelist::kSmsOut);
  EXPECT_EQ(Texts(ReadBackSms().SmsOutList), std::vector<std::string>{"first"});

  // An unreadable file that can be set aside: the list starts afresh
  // beside the copy kept.
  dir.Write("SMS.XML", "<AllSMS><SMS>");
  StartLink();
  EnsureSmsLoaded();
  EXPECT_TRUE(p.SmsLoaded);
  p.SmsOutList = {Outgoing("fresh")};
  SavePhoneList(phonelist::kSmsOut);
  EXPECT_EQ(dir.Read("SMS.XML.unreadable"), "<AllSMS><SMS>");
  EXPECT_EQ(Texts(ReadBackSms().SmsOutList), std::vector<std::string>{"fresh"});
}

// The close after the messages were read for a change writes every list
// back, each message in its own.
TEST_F(PhoneListSavesTest, TheCloseWritesTheMessagesReadForAChange) {
  PhoneState& p = app().phone;
  dir.Write("SMS.XML", SmsFileXml(SmsEntryXml("one", "Outbox") + SmsEntryXml("two", "Outbox") +
                                  SmsEntryXml("three", "Outbox") + SmsEntryXml("kept", "Archiv")));
  StartLink();
  EnsureSmsLoaded();
  p.SmsInList.front() = SmsEntry{"Cy", "3", "incoming", "2009/04/22", "12:00", "in "};
  SavePhoneListsXml();
  const PhoneState back = ReadBackSms();
  EXPECT_EQ(Texts(back.SmsInList), std::vector<std::string>{"incoming"});
  EXPECT_EQ(Texts(back.SmsOutList), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Texts(back.SmsArchiveList), std::vector<std::string>{"kept"});
  EXPECT_FALSE(PhoneListChanged(phonelist::kSmsIn));
}

// A file that cannot be read and cannot be set aside either: the change
// stays in memory, the file is never written over, and the reading is not
// tried again at every change. Once the file reads (after a restart) the
// change joins its messages.
TEST_F(PhoneListSavesTest, AnUnreadMessageFileInPlaceKeepsTheChangeInMemory) {
  PhoneState& p = app().phone;
  struct Case {
    const char* what;
    std::function<void()> block;    // makes SMS.XML unreadable in place
    std::function<void()> unblock;  // lets it be read again
  };
  const std::string three =
      SmsFileXml(SmsEntryXml("one", "Outbox") + SmsEntryXml("two", "Outbox") + SmsEntryXml("three", "Outbox"));
  const Case cases[] = {
      {"all ten names aside taken",
       [&] {
         dir.Write("SMS.XML", "<AllSMS><broken");
         dir.Write("SMS.XML.unreadable", "older");
         for (int n = 1; n <= 9; ++n) dir.Write("SMS.XML.unreadable." + std::to_string(n), "older");
       },
       [&] { dir.Write("SMS.XML", three); }},
      {"too large",
       [&] {
         dir.Write("SMS.XML", three);
         PhoneListFileCap = 100;
       },
       [] { PhoneListFileCap = PhoneListFilesFixture::kRealListFileCap; }},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (entry.path().filename().string().starts_with("SMS.XML")) fs::remove(entry.path());
    RemoveDebugLog(dir / "debug.txt");
    c.block();
    const std::string before = dir.Read("SMS.XML");
    StartLink();
    EnsureSmsLoaded();
    EXPECT_FALSE(p.SmsLoaded) << c.what;
    p.SmsOutList.front() = Outgoing("typed");
    SavePhoneList(phonelist::kSmsOut);
    EnsureSmsLoaded();
    p.SmsOutList.push_back(Outgoing("typed again"));
    SavePhoneList(phonelist::kSmsOut);
    SavePhoneListsXml();
    EXPECT_EQ(dir.Read("SMS.XML"), before) << c.what;
    EXPECT_EQ(Texts(p.SmsOutList), (std::vector<std::string>{"typed", "typed again"})) << c.what;
    EXPECT_TRUE(PhoneListChanged(phonelist::kSmsOut)) << c.what;
    EXPECT_EQ(LinesStarting("WARNING! Phone lists").size(), 1u) << c.what << "\n" << Log();
    EXPECT_TRUE(LinesStarting("ERROR").empty()) << c.what;

    c.unblock();
    InitPhoneLink();
    EXPECT_EQ(Texts(p.SmsOutList), (std::vector<std::string>{"typed", "typed again"})) << c.what;
    EnsureSmsLoaded();
    EXPECT_TRUE(p.SmsLoaded) << c.what;
    EXPECT_EQ(Texts(p.SmsOutList), (std::vector<std::string>{"one", "two", "three", "typed", "typed again"}))
        << c.what;
    SavePhoneList(phonelist::kSmsOut);
    EXPECT_FALSE(PhoneListChanged(phonelist::kSmsOut)) << c.what;
    EXPECT_EQ(Texts(ReadBackSms().SmsOutList),
              (std::vector<std::string>{"one", "two", "three", "typed", "typed again"}))
        << c.what;
  }
}

// A file left unread is judged again when it is read again: once it reads,
// its list may be written over it.
TEST_F(PhoneListSavesTest, AFileThatReadsOnASecondTryIsWrittenAgain) {
  PhoneState& p = app().phone;
  dir.Write("CALLS.XML", R"(<AllCalls><Call><name>Ada</name><number>1</number></Call></AllCalls>)");
  StartLink();
  PhoneListFileCap = 10;
  LoadCallsXml();
  EXPECT_FALSE(p.CallsLoaded);
  PhoneListFileCap = kRealListFileCap;
  LoadCallsXml();
  ASSERT_TRUE(p.CallsLoaded);
  p.CallList.push_back(CallEntry{"Bob", "2", "", "", "out"});
  SavePhoneList(phonelist::kAllCalls);
  EXPECT_FALSE(PhoneListChanged(phonelist::kAllCalls));
  EXPECT_NE(dir.Read("CALLS.XML").find("<name>Bob</name>"), std::string::npos);
}

}  // namespace
}  // namespace dw::test
