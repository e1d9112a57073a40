// dwphone acting as a phone, alone, with the test as the program's link:
// what it reports when the link starts, its books and lists, calls and
// text messages as a phone answers them, the lost and recovered phone, the
// end by "Quit", and its control socket: commands from a user of this
// machine, refused bad lines, nothing of a number or text on stderr.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "shell/Text.h"
#include "support/SimulatedPhoneLink.h"

namespace dw::test {
namespace simulated_phone_program {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kCaller = "0170111222";

pugi::xml_document Parsed(const std::string& body) {
  pugi::xml_document doc;
  doc.load_string(("<m>" + body + "</m>").c_str());
  return doc;
}

// Names of a book answer, each once, in the order sent.
std::vector<std::string> BookNames(const std::string& body) {
  std::vector<std::string> names;
  const pugi::xml_document doc = Parsed(body);
  for (const pugi::xpath_node& entry : doc.select_nodes("//PhoneBookEntry")) {
    const std::string name = entry.node().child_value("Name");
    if (names.empty() || names.back() != name) names.push_back(name);
  }
  return names;
}

size_t Count(const std::string& body, const char* path) { return Parsed(body).select_nodes(path).size(); }

class SimulatedPhoneProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.Start()); }
  SimulatedPhoneLink phone;
};

TEST_F(SimulatedPhoneProgramTest, TheLinksStartFindsAReadyPhoneWithItsBooksListsAndMessages) {
  ASSERT_TRUE(phone.Connect());
  phone.Send("<Hide/>");
  phone.Send("<ReInit/>");
  // Stage 1 not timed out, then stage 2, each a message of its own.
  EXPECT_EQ(phone.Next(), "<InitDone stage=\"1\" timedOut=\"False\"/>");
  EXPECT_EQ(phone.Next(), "<InitDone stage=\"2\" timedOut=\"False\"/>");
  const pugi::xml_document devices = Parsed(phone.Next());
  const pugi::xml_node device = devices.select_node("//BTDevices/BTDevice").node();
  EXPECT_STREQ(device.attribute("class").value(), "cellular-phone");
  EXPECT_STREQ(device.attribute("isPaired").value(), "True");
  EXPECT_STREQ(device.child_value(), "Simulated phone");
  const std::string status = phone.Next();
  EXPECT_THAT(status, HasSubstr("<Operator>Simulated</Operator>"));
  EXPECT_EQ(Count(status, "//SignalQuality[@value>0]"), 1u) << status;
  EXPECT_EQ(Count(status, "//BatteryStatus[@value>0]"), 1u) << status;

  // Then all it holds, unasked, as a phone program hands it over: the
  // directory of books, the phone's book, the SIM's, the call lists and the
  // received messages.
  const std::string books = phone.Next();
  EXPECT_EQ(books, "<PhoneBooks><PhoneBook id=\"ME\"/><PhoneBook id=\"SM\"/></PhoneBooks>");
  const std::string book = phone.Next();
  EXPECT_EQ(Count(book, "//PhoneBook[@id='ME']"), 1u) << book;
  const std::vector<std::string> names = BookNames(book);
  EXPECT_EQ(names.size(), 8u) << book;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u) << "eight different people";
  EXPECT_GE(Count(book, "//PhoneBookEntry"), 16u) << "several numbers each";
  EXPECT_EQ(Count(book, "//PhoneBookEntry[Number='0170111222']"), 1u) << "the caller of the checks is one of them";

  const std::string sim = phone.Next();
  EXPECT_EQ(Count(sim, "//PhoneBook[@id='SIM']"), 1u) << sim;
  EXPECT_EQ(BookNames(sim).size(), 2u) << sim;

  std::vector<std::string> callLists;
  for (const char* list : {"DC", "RC", "MC"}) {
    SCOPED_TRACE(list);
    const std::string calls = phone.Next();
    callLists.push_back(calls);
    EXPECT_EQ(Count(calls, (std::string("//PhoneBook[@id='") + list + "']").c_str()), 1u) << calls;
    // Every call is followed by its date and time under the same name.
    const pugi::xml_document doc = Parsed(calls);
    const pugi::xpath_node_set entries = doc.select_nodes("//PhoneBookEntry");
    ASSERT_GE(entries.size(), 2u);
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
      const pugi::xml_node call = entries[i].node(), stamp = entries[i + 1].node();
      EXPECT_STRNE(call.child_value("Type"), "/DT");
      EXPECT_STREQ(stamp.child_value("Type"), "/DT");
      EXPECT_STREQ(stamp.child_value("Name"), call.child_value("Name"));
      EXPECT_THAT(std::string(stamp.child_value("Number")),
                  ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}"));
    }
  }
  const std::string messages = phone.Next();
  EXPECT_EQ(Count(messages, "//AllSMS/SMS[@number!='' and @date!='' and @time!='']"), 3u) << messages;

  // Asked for, each is sent again as it stands.
  phone.Send("<GetPhoneBooks/>");
  EXPECT_EQ(phone.Next(), books);
  phone.Send("<RefreshPhoneBook id=\"ME\"/>");
  EXPECT_EQ(phone.Next(), book);
  phone.Send("<RefreshPhoneBook/>");
  EXPECT_EQ(phone.Next(), book) << "no id: the phone's own book";
  phone.Send("<RefreshPhoneBook id=\"SIM\"/>");
  EXPECT_EQ(phone.Next(), sim);
  phone.Send("<RefreshPhoneBook id=\"MC\"/>");
  EXPECT_EQ(phone.Next(), callLists[2]);
  phone.Send("<RefreshPhoneBook id=\"FD\"/>");
  EXPECT_EQ(phone.Next(), "<PhoneBook id=\"FD\"></PhoneBook>") << "a book it does not have is empty";
  phone.Send("<RefreshSMS/>");
  EXPECT_EQ(phone.Next(), messages);

  // The sign of life comes again by itself (every 5 s; waited for, however
  // slow a busy machine makes it).
  EXPECT_THAT(phone.NextWith("<SignalQuality", seconds(30)), HasSubstr("<Operator>Simulated</Operator>"));
}

TEST_F(SimulatedPhoneProgramTest, CallsAndMessagesAreAnsweredAsAPhoneAnswersThem) {
  ASSERT_TRUE(phone.Initialise());
  // A dialled call is taken after 2 s; a hang-up ends it with two reports.
  const auto dialled = std::chrono::steady_clock::now();
  phone.Send("<Dial number=\"0301234\"/>");
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>True</InCall>");
  EXPECT_GE(std::chrono::steady_clock::now() - dialled, milliseconds(1500));
  phone.Send("<Hangup/>");
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>False</InCall>");
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>False</InCall>");

  // A ring from the control option, accepted, ended by the other side.
  std::string err;
  EXPECT_EQ(phone.Control({"--ring", kCaller}, &err), 0) << err;
  EXPECT_EQ(phone.NextWith("<IncomingCall"), "<IncomingCall number=\"0170111222\"/>");
  EXPECT_EQ(phone.Control({"--ring", "030999"}, &err), 2) << "one call at a time";
  EXPECT_THAT(err, HasSubstr("a call is in progress"));
  phone.Send("<Accept/>");
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>True</InCall>");
  EXPECT_EQ(phone.Control({"--hangup"}), 0);
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>False</InCall>");
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>False</InCall>");
  EXPECT_EQ(phone.Control({"--hangup"}, &err), 2) << "no call to end";

  // Sent messages are confirmed a second later; one holding "fail" fails.
  phone.Send("<SendSMS number=\"0301234\">See you</SendSMS>");
  EXPECT_EQ(phone.NextWith("<SMSSent"), "<SMSSent>True</SMSSent>");
  phone.Send("<SendSMS number=\"0301234\">This will FAIL</SendSMS>");
  EXPECT_EQ(phone.NextWith("<SMSSent"), "<SMSSent>False</SMSSent>");

  // A received message, its text escaped, joins the phone's inbox.
  EXPECT_EQ(phone.Control({"--sms", kCaller, "Hallo <b> & \"du\""}, &err), 0) << err;
  const std::string received = phone.NextWith("<IncomingSMS");
  const pugi::xml_document doc = Parsed(received);
  EXPECT_STREQ(doc.select_node("//IncomingSMS").node().child_value(), "Hallo <b> & \"du\"") << received;
  EXPECT_STREQ(doc.select_node("//IncomingSMS").node().attribute("number").value(), kCaller);
  phone.Send("<RefreshSMS/>");
  const std::string all = phone.NextWith("<AllSMS");
  EXPECT_EQ(Count(all, "//SMS"), 4u) << all;

  // The dialled call and the accepted one are in the phone's lists.
  phone.Send("<RefreshPhoneBook id=\"DC\"/>");
  EXPECT_EQ(Count(phone.NextWith("<PhoneBook"), "//PhoneBookEntry[Number='0301234']"), 1u);
  phone.Send("<RefreshPhoneBook id=\"RC\"/>");
  EXPECT_EQ(Count(phone.NextWith("<PhoneBook"), "//PhoneBookEntry[Number='0170111222']"), 2u) << "sample and new";

  // Neither numbers nor texts reach stderr, the phone's or the options'.
  for (const char* file : {"phone.err", "control.err"}) {
    const std::string text = phone.dir.Read(file);
    EXPECT_THAT(text, Not(HasSubstr("0170111222"))) << file;
    EXPECT_THAT(text, Not(HasSubstr("Hallo"))) << file;
  }
}

// Tone keys reach the call being dialled or talked on, as a phone sends
// them to the other end; the log notes the call's tones so far (the link
// gets no answer for them). Keys outside a call, and what is not a key of
// the keypad, are noted as not taken; a new call starts its tones afresh,
// and a call keeps only its last 64.
TEST_F(SimulatedPhoneProgramTest, ToneKeysJoinTheCallAndOnlyTheCall) {
  ASSERT_TRUE(phone.Initialise());
  // Everything sent before it was handled once the answer to this is in.
  const auto handled = [&] {
    phone.Send("<RefreshSMS/>");
    return !phone.NextWith("<AllSMS").empty();
  };
  const auto notes = [&](const std::string& start) {
    std::vector<std::string> out;
    for (const std::string& line : text::SplitLines(phone.dir.Read("phone.log")))
      if (line.starts_with(start)) out.push_back(line);
    return out;
  };
  phone.Send("<SendKey>5</SendKey>");
  ASSERT_TRUE(handled());
  EXPECT_EQ(notes("tone ignored: "), std::vector<std::string>{"tone ignored: no call is dialled or talked on"});

  phone.Send("<Dial number=\"0301234\"/>");
  phone.Send("<SendKey>1</SendKey>");
  ASSERT_EQ(phone.NextWith("<InCall"), "<InCall>True</InCall>");
  for (const char* key : {"#", "x", "12", "", "*"}) phone.Send(std::string("<SendKey>") + key + "</SendKey>");
  ASSERT_TRUE(handled());
  EXPECT_EQ(notes("call: tones "), (std::vector<std::string>{"call: tones 1", "call: tones 1#", "call: tones 1#*"}));
  EXPECT_EQ(notes("tone refused: ").size(), 3u) << "\"x\", \"12\" and the empty key";
  for (const std::string& body : phone.During(milliseconds(300))) EXPECT_THAT(body, Not(HasSubstr("Key"))) << body;

  phone.Send("<Hangup/>");
  phone.Send("<Dial number=\"0305678\"/>");
  for (int i = 0; i < 70; ++i) phone.Send(std::string("<SendKey>") + static_cast<char>('0' + i % 10) + "</SendKey>");
  ASSERT_TRUE(handled());
  const std::vector<std::string> tones = notes("call: tones ");
  ASSERT_EQ(tones.size(), 3u + 70u);
  EXPECT_EQ(tones[3], "call: tones 0") << "the new call starts afresh";
  EXPECT_EQ(tones.back(), "call: tones 6789012345678901234567890123456789012345678901234567890123456789")
      << "the last 64 kept";
}

// Held answers let a user (and a test) see a message that is still on its
// way: nothing answers until the release, then every held answer comes in
// the order the messages were sent, and the next message is answered as ever.
TEST_F(SimulatedPhoneProgramTest, HeldMessageAnswersWaitForTheReleaseAndComeInTurn) {
  ASSERT_TRUE(phone.Initialise());
  ASSERT_EQ(phone.Control({"--hold-sms"}), 0);
  phone.Send("<SendSMS number=\"0301234\">First</SendSMS>");
  phone.Send("<SendSMS number=\"0301234\">This will fail</SendSMS>");
  phone.Send("<SendSMS number=\"0301234\">Third</SendSMS>");
  // Well past the second an answer takes.
  for (const std::string& body : phone.During(milliseconds(2500))) EXPECT_THAT(body, Not(HasSubstr("<SMSSent"))) << body;
  ASSERT_EQ(phone.Control({"--release-sms"}), 0);
  EXPECT_EQ(phone.NextWith("<SMSSent", milliseconds(500)), "<SMSSent>True</SMSSent>") << "at once on the release";
  EXPECT_EQ(phone.NextWith("<SMSSent"), "<SMSSent>False</SMSSent>");
  EXPECT_EQ(phone.NextWith("<SMSSent"), "<SMSSent>True</SMSSent>");
  // Released: the next one is answered a second later without a word.
  phone.Send("<SendSMS number=\"0301234\">Fourth</SendSMS>");
  EXPECT_EQ(phone.NextWith("<SMSSent"), "<SMSSent>True</SMSSent>");
  EXPECT_EQ(phone.Control({"--release-sms"}), 0) << "nothing held: nothing to do, and no refusal";
  EXPECT_EQ(phone.Control({"--hold-sms", "now"}), 2);
}

TEST_F(SimulatedPhoneProgramTest, ARingLeftAloneEndsAfterTwentySecondsAsAMissedCall) {
  ASSERT_TRUE(phone.Initialise());
  const auto rang = std::chrono::steady_clock::now();
  ASSERT_EQ(phone.Control({"--ring", kCaller}), 0);
  EXPECT_FALSE(phone.NextWith("<IncomingCall").empty());
  EXPECT_EQ(phone.NextWith("<InCall", seconds(25)), "<InCall>False</InCall>");
  EXPECT_GE(std::chrono::steady_clock::now() - rang, seconds(19));
  EXPECT_EQ(phone.NextWith("<InCall"), "<InCall>False</InCall>");
  phone.Send("<RefreshPhoneBook id=\"MC\"/>");
  EXPECT_EQ(Count(phone.NextWith("<PhoneBook"), "//PhoneBookEntry[Name='Bruno Falk' and Type!='/DT']"), 1u)
      << "the missed call, under the caller's name";
}

TEST_F(SimulatedPhoneProgramTest, ALostPhoneFallsSilentUntilItIsBack) {
  ASSERT_TRUE(phone.Initialise());
  phone.Send("<ForceDisconnect/>");
  EXPECT_EQ(phone.NextWith("<Connection"), "<ConnectionLost/>");
  std::string err;
  EXPECT_EQ(phone.Control({"--ring", kCaller}, &err), 2) << "no call reaches a lost phone";
  phone.Send("<RefreshSMS/>");
  // No sign of life and no answer while it is lost (a status is due every 5 s).
  for (const std::string& body : phone.During(seconds(6))) {
    EXPECT_THAT(body, Not(HasSubstr("<SignalQuality"))) << body;
    EXPECT_THAT(body, Not(HasSubstr("<AllSMS"))) << body;
  }
  EXPECT_EQ(phone.Control({"--recover"}), 0);
  EXPECT_EQ(phone.Next(), "<ConnectionRecovered/>");
  EXPECT_THAT(phone.Next(), HasSubstr("<SignalQuality")) << "the sign of life at once";
  EXPECT_EQ(phone.Control({"--drop"}), 0);
  EXPECT_EQ(phone.NextWith("<Connection"), "<ConnectionLost/>");
  EXPECT_EQ(phone.Control({"--drop"}), 0);
  // A new start of the link finds the phone there again.
  phone.Send("<ReInit/>");
  EXPECT_FALSE(phone.NextWith("<Operator>Simulated").empty());
}

TEST_F(SimulatedPhoneProgramTest, QuitEndsItsProgramAndTakesItsSocketAlong) {
  ASSERT_TRUE(phone.Initialise());
  phone.Send("<Quit/>");
  bool ended = false;
  EXPECT_EQ(WaitExit(phone.pid, seconds(5), &ended), 0);
  ASSERT_TRUE(ended);
  phone.pid = -1;
  EXPECT_FALSE(std::filesystem::exists(phone.SocketPath()));
  EXPECT_EQ(phone.Control({"--ring", kCaller}), 1) << "none running";

  // One killed leaves its socket behind; the next start takes its place.
  ASSERT_TRUE(phone.Start());
  phone.Kill();
  ASSERT_TRUE(std::filesystem::exists(phone.SocketPath()));
  EXPECT_EQ(phone.Control({"--ring", kCaller}), 1) << "a socket no one answers";
  ASSERT_TRUE(phone.Start());
  ASSERT_TRUE(phone.Initialise());
  EXPECT_EQ(phone.Control({"--ring", kCaller}), 0);
  EXPECT_FALSE(phone.NextWith("<IncomingCall").empty());
}

TEST_F(SimulatedPhoneProgramTest, BadControlLinesAreRefusedAndThePhoneGoesOn) {
  ASSERT_TRUE(phone.Initialise());
  struct stat folder {}, socket {};
  ASSERT_EQ(::stat((phone.dir / "run").c_str(), &folder), 0);
  ASSERT_EQ(::stat(phone.SocketPath().c_str(), &socket), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(socket.st_mode & 0777, 0600u);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a line of 10 KiB", "ring " + std::string(10 * 1024, '1') + "\n"},
      {"10 KiB without a line end", std::string(10 * 1024, 'x')},
      {"bytes that are no command", std::string("\x01\xff\xfe garbage\n", 13)},
      {"an unknown word", "call 0301234\n"},
      {"a number holding a command", "ring 030;quit\n"},
      {"a text that is not UTF-8", std::string("sms 0301234 \xc3\x28\n")},
      {"a text with a control character", std::string("sms 0301234 a\x1b[2Jb\n")},
      {"a word with arguments it does not take", "drop now\n"},
      {"holding with an argument", "holdsms 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(phone.RawControl(c.bytes), ::testing::StartsWith("refused "));
  }
  // The options refuse the same before they reach the phone.
  EXPECT_EQ(phone.Control({"--ring", "not a number"}), 2);
  EXPECT_EQ(phone.Control({"--ring"}), 2);
  EXPECT_EQ(phone.Control({"--sms", kCaller, std::string(5000, 'a')}), 2);
  // Nothing of it reached the link; the phone answers on.
  for (const std::string& body : phone.During(milliseconds(300)))
    EXPECT_THAT(body, Not(HasSubstr("Incoming"))) << body;
  EXPECT_EQ(phone.RawControl("ring 0301234\n"), "ok\n");
  EXPECT_EQ(phone.NextWith("<IncomingCall"), "<IncomingCall number=\"0301234\"/>");
}

TEST(SimulatedPhoneControl, WithoutARunningPhoneTheOptionsSaySoAndARuntimeFolderOpenToOthersIsNotUsed) {
  SimulatedPhoneLink none;
  std::string err;
  EXPECT_EQ(none.Control({"--ring", kCaller}, &err), 1);
  EXPECT_THAT(err, HasSubstr("no simulated phone is running"));
  EXPECT_THAT(err, Not(HasSubstr(kCaller)));
  EXPECT_EQ(none.Control({"--ring"}), 1) << "none running is said before the arguments are looked at";
  EXPECT_EQ(none.Control({"--sms", kCaller, "x\x01"}), 1);

  // A runtime folder others may enter: the socket goes to a private folder
  // below TMPDIR instead, which the options find as well.
  ::chmod((none.dir / "run").c_str(), 0755);
  const std::string privateFolder = none.dir / ("tmp/dwphone-" + std::to_string(::getuid()));
  ASSERT_TRUE(none.Start(privateFolder + "/dwphone.sock"));
  EXPECT_FALSE(std::filesystem::exists(none.SocketPath()));
  struct stat folder {};
  ASSERT_EQ(::stat(privateFolder.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(none.Control({"--recover"}), 0);
}

TEST(SimulatedPhoneControl, HelpPrintsTheUsageAndEndsWell) {
  SimulatedPhoneLink none;
  for (const char* asked : {"--help", "-h"}) {
    std::string err, out;
    EXPECT_EQ(none.Control({asked}, &err, &out), 0) << asked;
    EXPECT_THAT(out, HasSubstr("usage: dwphone")) << asked;
    EXPECT_THAT(out, HasSubstr("--ring NUMBER")) << asked;
    EXPECT_EQ(err, "") << asked;
  }
  // An option it does not know is still a fault, said on stderr.
  std::string err;
  EXPECT_EQ(none.Control({"--port"}, &err), 2);
  EXPECT_THAT(err, HasSubstr("usage: dwphone"));
}

}  // namespace
}  // namespace simulated_phone_program
}  // namespace dw::test
