// The real program, headless: a contact typed into the details form and
// saved is in INTERNALPB.XML at once, so a kill right after loses nothing;
// and with dwphone as the phone program, a contact added survives the
// phone program's loss, the link closed and resumed, and the phone's book
// arriving on every connection, held once in the book and in its file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildState.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace {

using std::chrono::milliseconds;

// The contact list and the details form: a name box first (typed keys go to
// the first box), a mobile number box after it.
void WriteContactEditingScreens(const TempDir& dir) {
  const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Contacts\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n";
  dir.Write("skin/contacts.skin",
            header + "P,0,0,80,48,255,255,255,255,255,255,0,0,255,255,255,255,0,8,\"Arial\",0\r\n");
  dir.Write("skin/contactdetails.skin", header +
                                            "T,0,0,80,20,0,0,0,255,255,255,10,\"Arial\",\"name\"\r\n"
                                            "T,0,24,80,20,0,0,0,255,255,255,10,\"Arial\",\"numbermobil\"\r\n");
}

constexpr const char* kInternalBookWithZoe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AddressBook>"
    "<AddressBookEntry><Name>Zoe</Name><PhoneMobil>0179</PhoneMobil></AddressBookEntry></AddressBook>";

size_t CountOccurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Waits (at most a minute) until the file holds the text.
bool ListFileHolds(const ProgramLauncher& p, const std::string& name, const std::string& part) {
  return WaitFor([&] { return p.dir.Read(name).find(part) != std::string::npos; });
}

class ContactEditingSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : phones) {
      ::kill(pid, SIGTERM);
      WaitExit(pid, milliseconds(5000));
    }
    p.Stop();
  }

  void Type(const std::string& text) {
    for (char c : text) ASSERT_EQ(p.Send({std::string(1, c)}), 0);
  }

  // "add" on the internal list, the name typed, "save".
  void AddContact(const std::string& name) {
    ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
    ASSERT_EQ(p.Send({"showinternallist"}), 0);
    ASSERT_EQ(p.Send({"add"}), 0);
    ASSERT_TRUE(p.WaitForLog("Que Exec: True, contactdetails.skin, \"ONSCREENCHANGE\", False")) << p.LogText();
    Type(name);
    ASSERT_EQ(p.Send({"save"}), 0);
  }

  std::string ActiveContact() {
    std::string out;
    EXPECT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;active_contact_rozed"}, &out), 0);
    return out;
  }

  ProgramLauncher p;
  std::vector<pid_t> phones;
};

TEST_F(ContactEditingSystemTest, AContactSavedIsInItsFileAtOnceAndSurvivesAKill) {
  ProgramLauncher::Options options;
  options.ini = "phocopath=\r\n";
  p.Prepare(options);
  WriteContactEditingScreens(p.dir);
  p.dir.Write("INTERNALPB.XML", kInternalBookWithZoe);
  ASSERT_TRUE(p.Start(options));
  AddContact("Abe");
  ASSERT_TRUE(ListFileHolds(p, "INTERNALPB.XML", "<Name>Abe</Name>")) << p.dir.Read("INTERNALPB.XML");
  EXPECT_NE(p.dir.Read("INTERNALPB.XML").find("<Name>Zoe</Name>"), std::string::npos);
  ASSERT_TRUE(p.Signal(SIGKILL));
  ASSERT_TRUE(p.Ended(Patience()));

  ASSERT_TRUE(p.Start(options));
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;contacts.skin")) << p.LogText();
  // The list is sorted by name: the fill selects the new contact's row.
  std::string shown;
  WaitFor([&] { return (shown = ActiveContact()) == "active_contact_rozed||Abe\n"; });
  EXPECT_EQ(shown, "active_contact_rozed||Abe\n");
  const std::string log = p.dir.Read("debug.txt");
  EXPECT_EQ(log.find("Abe"), std::string::npos) << "names are never logged";
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A list folder that is not there yet is made at the link's start, and the
// lists and the settings are their owner's alone whatever the umask.
TEST_F(ContactEditingSystemTest, AMissingListFolderIsMadeAndTheListsAndSettingsAreTheOwnersAlone) {
  const mode_t mask = ::umask(022);  // the program inherits it
  ProgramLauncher::Options options;
  options.ini = "phocopath=\r\nphonelistspath=" + p.File("lists/phone/") + "\r\n";
  p.Prepare(options);
  WriteContactEditingScreens(p.dir);
  const bool started = p.Start(options);
  ::umask(mask);
  ASSERT_TRUE(started);
  ASSERT_TRUE(std::filesystem::is_directory(p.File("lists/phone"))) << p.LogText();
  EXPECT_EQ(ModeOf(p.File("lists")), 0700u);
  EXPECT_EQ(ModeOf(p.File("lists/phone")), 0700u);
  AddContact("Abe");
  ASSERT_TRUE(ListFileHolds(p, "lists/phone/INTERNALPB.XML", "<Name>Abe</Name>")) << p.LogText();
  ASSERT_EQ(p.Send({"savetoini;listtest;1"}), 0);
  ASSERT_TRUE(WaitFor([&] { return !p.LogStarting("SAVETOINI: ").empty(); }, std::chrono::seconds(20))) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.LogText().find("ERROR: Phone lists"), std::string::npos) << p.LogText();
  EXPECT_NE(p.dir.Read("lists/phone/INTERNALPB.XML").find("<Name>Abe</Name>"), std::string::npos);
  EXPECT_EQ(ModeOf(p.IniFile()), 0600u);
  int lists = 0;
  for (const char* name : {"INTERNALPB.XML", "PHONEPB.XML", "SIMPB.XML", "CALLS.XML", "SMS.XML"}) {
    const std::string path = p.File(std::string("lists/phone/") + name);
    if (!std::filesystem::exists(path)) continue;
    ++lists;
    EXPECT_EQ(ModeOf(path), 0600u) << name;
  }
  EXPECT_GE(lists, 1);
}

TEST_F(ContactEditingSystemTest, AContactAddedSurvivesTheLinkLostClosedAndResumedAndThePhonesBookAgain) {
  const std::string phoneName = "dwphone-contacts-" + std::to_string(::getpid());
  const std::string port = std::to_string(ClosedLoopbackPort());
  // Every connection: ready, then the phone's own book of one contact.
  const std::string script =
      "send <InitDone stage=\"1\" timedOut=\"False\"/>\n"
      "send <InitDone stage=\"2\"/>\n"
      "send <PhoneBook id=\"TEL\"><PhoneBookEntry><Name>Pia</Name><Type>/M</Type><Number>0181</Number>"
      "</PhoneBookEntry></PhoneBook>\n";
  ProgramLauncher::Options options;
  options.ini = "phocopath=" + p.File(phoneName) + "\r\n";
  options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log"),
                 "DWPHONE_SCRIPT=" + p.dir.Write("phone.script", script)};
  p.Prepare(options);
  WriteContactEditingScreens(p.dir);
  p.dir.Write("INTERNALPB.XML", kInternalBookWithZoe);
  std::error_code ec;
  std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName), ec);
  if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName));
  const std::vector<std::string> phoneEnv = p.Environment(options.env);

  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port)) << p.LogText();
  WaitFor([&] { return CountOccurrences(p.dir.Read("phone.log"), "<ReInit/>") >= 1; });
  AddContact("Abe");
  ASSERT_TRUE(ListFileHolds(p, "INTERNALPB.XML", "<Name>Abe</Name>"));

  // The phone program dies; the test starts it again and the link, having
  // lost its connection, connects to it anew.
  const std::vector<std::string> started = p.LogStarting("Phone link: started ");
  ASSERT_EQ(started.size(), 1u) << p.LogText();
  const pid_t first = std::atoi(started[0].c_str() + started[0].rfind("(pid ") + 5);
  ASSERT_GT(first, 0);
  ::kill(first, SIGKILL);
  const pid_t again = Spawn({p.File(phoneName)}, phoneEnv);
  ASSERT_GT(again, 0);
  phones.push_back(again);
  // The link logs one connection a minute; the phone program logs every
  // connection's first message.
  const auto connections = [&] { return CountOccurrences(p.dir.Read("phone.log"), "<ReInit/>"); };
  WaitFor([&] { return connections() >= 2; });
  ASSERT_GE(connections(), 2u) << p.dir.Read("phone.log") << p.LogText();

  // The close ends the phone program (it runs the file "phocopath" names);
  // the resume starts it again. The phone's book file is removed between,
  // so its coming back shows the book arrived on the new connection.
  ASSERT_EQ(p.Send({"close_rozed"}), 0);
  bool ended = false;
  WaitExit(again, Patience(), &ended);
  ASSERT_TRUE(ended) << p.LogText();
  phones.clear();
  std::filesystem::remove(p.File("PHONEPB.XML"));
  ASSERT_EQ(p.Send({"resume_rozed"}), 0);
  WaitFor([&] { return connections() >= 3; });
  ASSERT_GE(connections(), 3u) << p.dir.Read("phone.log") << p.LogText();
  // The phone's book shown fills as it arrives.
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showphonelist"}), 0);
  std::string shown;
  WaitFor([&] { return (shown = ActiveContact()) == "active_contact_rozed||Pia\n"; });
  ASSERT_EQ(shown, "active_contact_rozed||Pia\n") << p.LogText();

  ASSERT_EQ(p.Send({"showinternallist"}), 0);
  WaitFor([&] { return (shown = ActiveContact()) == "active_contact_rozed||Abe\n"; });
  EXPECT_EQ(shown, "active_contact_rozed||Abe\n");
  std::string book = p.dir.Read("INTERNALPB.XML");
  EXPECT_EQ(CountOccurrences(book, "<Name>Abe</Name>"), 1u) << book;
  EXPECT_EQ(CountOccurrences(book, "<Name>Zoe</Name>"), 1u) << book;
  EXPECT_EQ(CountOccurrences(book, "<Name>Pia</Name>"), 0u) << "the phone's book stays out of the internal one: " << book;
  // The close writes the book from memory: the same contacts, once each.
  EXPECT_EQ(p.Stop(), 0);
  book = p.dir.Read("INTERNALPB.XML");
  EXPECT_EQ(CountOccurrences(book, "<Name>Abe</Name>"), 1u) << book;
  EXPECT_EQ(CountOccurrences(book, "<Name>Pia</Name>"), 0u) << book;
}

}  // namespace
}  // namespace dw::test
