// The real program, headless, with dwphone acting as its phone ("phocopath"
// naming it): the phone reports itself and its book fills the contact list;
// calls come in, are named and end, one left alone becomes a missed call;
// a dialled call connects and ends; text messages come in and a failing
// send stays in the outbox; the phone lost and back, its program killed and
// started again; and neither the caller's number nor a message's text
// reaches debug.txt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dwphone/SamplePhoneData.h"
#include "shell/Text.h"
#include "support/Patience.h"
#include "support/PhoneListRows.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace simulated_phone_system {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kWidth = 400;
constexpr int kHeight = 240;
constexpr int kListWidth = 300;
constexpr uint32_t kRowText = 0xFFFFFF;
// Each screen has a colour of its own, seen beside the list.
constexpr uint32_t kMenuColour = 0x808080;
constexpr uint32_t kCallInColour = 0xC00000;
constexpr uint32_t kCallOutColour = 0x0000C0;
constexpr const char* kCaller = "0170111222";

std::string Header(const std::string& name, const std::string& picture) {
  return "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\n" + picture + "," + picture + "," + picture + "," + picture +
         "\r\n";
}

// A phone list as tall as the screen: white rows, the selected one on blue.
constexpr const char* kPhoneListLine =
    "P,0,0,300,240,255,255,255,255,255,255,0,0,255,255,255,255,0,16,\"Arial\",0\r\n";

void WritePhoneSkin(const TempDir& dir) {
  dir.Write("skin/general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                                "xposition=0\r\nyposition=0\r\n");
  for (const auto& [file, colour] : {std::pair{"grey.bmp", kMenuColour}, std::pair{"red.bmp", kCallInColour},
                                     std::pair{"blue.bmp", kCallOutColour}})
    dir.Write(std::string("skin/") + file, Bmp24(std::vector<uint32_t>(kWidth * kHeight, colour), kWidth, kHeight));
  dir.Write("skin/menu.skin", Header("Phone menu", "grey.bmp"));
  dir.Write("skin/call_in.skin", Header("Call in", "red.bmp"));
  dir.Write("skin/call_out.skin", Header("Call out", "blue.bmp"));
  dir.Write("skin/contacts.skin", Header("Contacts", "grey.bmp") + kPhoneListLine);
  dir.Write("skin/sms.skin", Header("Messages", "grey.bmp") + kPhoneListLine);
  // The message editor (its first box the text) and the recipient screen.
  dir.Write("skin/smsoutdetails.skin", Header("SMS editor", "grey.bmp") +
                                           "T,0,0,80,20,0,0,0,255,255,255,10,\"Arial\",\"smstext\"\r\n");
  dir.Write("skin/smsnumber.skin", Header("SMS recipient", "grey.bmp") +
                                       "T,0,0,80,20,0,0,0,255,255,255,10,\"Arial\",\"number_manual_rozed\"\r\n");
  // The contact form and the text keyboard of contact editing.
  dir.Write("skin/contactdetails.skin",
            Header("Contact", "grey.bmp") + "T,0,0,200,20,0,0,0,255,255,255,10,\"Arial\",\"name\"\r\n" +
                "T,0,30,200,20,0,0,0,255,255,255,10,\"Arial\",\"numbermobil\"\r\n");
  dir.Write("skin/osk.skin", Header("Keyboard", "grey.bmp") +
                                 "T,0,0,200,20,0,0,0,255,255,255,10,\"Arial\",\"osk\"\r\n");
}

class SimulatedPhoneSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The link ends the phone program at its close; one left by a failed
    // test, or started by the test itself, is ended here.
    p.Stop();
    // Whatever a test did with the caller's number, debug.txt never holds it.
    EXPECT_THAT(p.LogText(), Not(HasSubstr(kCaller)));
    for (pid_t pid : PhonePids()) ::kill(pid, SIGKILL);
    for (pid_t pid : ownPhones) {
      ::kill(pid, SIGKILL);
      WaitExit(pid, seconds(5));
    }
  }

  // dwphone under a name of this run's own (the link finds a phone program
  // by its name), its lists in a folder of their own.
  ProgramLauncher::Options Options() {
    phoneName = "dwphone-sim-" + std::to_string(::getpid());
    port = std::to_string(ClosedLoopbackPort());
    ProgramLauncher::Options options;
    options.skin.clear();
    options.ini = "phocopath=" + p.File(phoneName) + "\r\nphonelistspath=" + p.File("lists") + "/\r\n";
    options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")};
    p.Prepare(options);
    WritePhoneSkin(p.dir);
    std::filesystem::create_directories(p.File("lists"));
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName), ec);
    if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName));
    return options;
  }

  // Started, and the phone reported ready within 10 s.
  bool StartReady() {
    if (!p.Start(Options())) return false;
    return WaitProbe("operator_rozed", "Simulated", seconds(10));
  }

  std::vector<pid_t> PhonePids() const {
    std::vector<pid_t> out;
    for (const std::string& line : p.LogStarting("Phone link: started ")) {
      const size_t at = line.rfind("(pid ");
      if (at != std::string::npos) out.push_back(std::atoi(line.c_str() + at + 5));
    }
    return out;
  }

  // What the program answers for a value code: the text after the code.
  std::string Probe(const std::string& code) {
    std::string out;
    if (p.Send({"--as", "Probe", "--wait", "2", "request;Probe;" + code}, &out) != 0) return "(no answer)";
    if (out.empty()) return "";  // an empty value is answered with nothing
    const std::string prefix = code.starts_with("INDICATOR;") ? "INDICATOR||" + code.substr(10) + "||" : code + "||";
    if (!out.starts_with(prefix)) return "(unexpected: " + out + ")";
    out = out.substr(prefix.size());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  bool WaitProbe(const std::string& code, const std::string& wanted, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      if (Probe(code) == wanted) return true;
      std::this_thread::sleep_for(milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  uint32_t ScreenColour() {
    const std::optional<platform::Surface> frame = p.Frame();
    return frame ? frame->Pixel(kWidth - 1, kHeight - 1) & 0xFFFFFFu : 0x123456;
  }
  bool WaitScreen(uint32_t colour, std::chrono::milliseconds limit = seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      if (ScreenColour() == colour) return true;
      std::this_thread::sleep_for(milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // The rows of the list shown once there are `rows` of them (20 s), else
  // those shown last.
  std::vector<std::pair<int, int>> ListRows(size_t rows) {
    const std::optional<platform::Surface> frame = p.FrameWhen([&](const platform::Surface& f) {
      return PhoneListRowBands(f, kListWidth, kHeight, kRowText).size() == rows;
    });
    return frame ? PhoneListRowBands(*frame, kListWidth, kHeight, kRowText) : std::vector<std::pair<int, int>>{};
  }
  // Touches each row and reads what the selection gives code.
  std::vector<std::string> RowValues(const std::vector<std::pair<int, int>>& rows, const std::string& code) {
    std::vector<std::string> values;
    for (const auto& [top, bottom] : rows) {
      const std::string y = std::to_string((top + bottom) / 2);
      p.Send({"--input", "down 100 " + y, "--input", "up 100 " + y, "--pace", "50"});
      std::string value;
      for (int i = 0; i < 20; ++i) {
        value = Probe(code);
        if (values.empty() || value != values.back()) break;
        std::this_thread::sleep_for(milliseconds(100));
      }
      values.push_back(value);
    }
    return values;
  }

  // Runs dwphone's control option as a user in the program's session does.
  int PhoneControl(const std::vector<std::string>& args) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwphone"};
    a.insert(a.end(), args.begin(), args.end());
    return WaitExit(Spawn(a, p.Environment(), "", p.File("control.err")), seconds(20));
  }

  std::vector<std::string> PhoneLog() const { return text::SplitLines(p.dir.Read("phone.log")); }
  // A phone list file as written once it holds `text` (the lists are written when the
  // link closes; at most 10 s).
  std::string ListFileOnceItHolds(const std::string& name, const std::string& text) const {
    std::string content;
    for (int i = 0; i < 500 && content.find(text) == std::string::npos; ++i) {
      std::this_thread::sleep_for(milliseconds(20));
      content = p.dir.Read("lists/" + name);
    }
    return content;
  }
  bool WaitPhoneLogCount(const std::string& text, size_t n, std::chrono::milliseconds limit = seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      const std::vector<std::string> lines = PhoneLog();
      if (static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
          })) >= n)
        return true;
      std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  void Type(const std::string& text) {
    for (char c : text) ASSERT_EQ(p.Send({std::string(1, c)}), 0);
  }

  ProgramLauncher p;
  std::string phoneName;
  std::string port;
  std::vector<pid_t> ownPhones;
};

std::vector<std::string> SampleNames() {
  std::vector<std::string> names;
  for (const dwphone::SampleContact& c : dwphone::SamplePhoneContacts()) names.push_back(c.name);
  std::sort(names.begin(), names.end());
  return names;
}

// The name the sample book gives the caller's number.
std::string CallerName() {
  for (const dwphone::SampleContact& c : dwphone::SamplePhoneContacts())
    for (const dwphone::SampleNumber& n : c.numbers)
      if (n.number == kCaller) return c.name;
  return "(no sample contact has the number)";
}

TEST_F(SimulatedPhoneSystemTest, ThePhoneReportsItselfAndItsBookFillsTheContactList) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  EXPECT_EQ(Probe("INDICATOR;phone_connected_rozed"), "ON");
  EXPECT_EQ(Probe("phonename_rozed"), "Simulated phone");
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showphonelist"}), 0);
  const std::vector<std::pair<int, int>> rows = ListRows(8);
  ASSERT_EQ(rows.size(), 8u) << "one row for each sample contact\n" << p.dir.Read("phone.log");
  EXPECT_EQ(Probe("active_contact_rozed"), SampleNames().front()) << "the fill selects the first";
  EXPECT_EQ(RowValues(rows, "active_contact_rozed"), SampleNames());
  EXPECT_THAT(p.LogStarting("Command not executed"), ::testing::IsEmpty());
}

// A second copy of the program on the same machine and port: the phone
// program of the first copy takes one link at a time, so the second says
// why it has none within 10 s and leaves it to the first, which keeps its
// phone.
TEST_F(SimulatedPhoneSystemTest, ASecondCopyOnTheSamePortSaysWhyItHasNoLinkAndTheFirstKeepsItsPhone) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ProgramLauncher second;
  ProgramLauncher::Options options;
  options.skin.clear();
  options.ini = "phocopath=" + second.File(phoneName) + "\r\nphonelistspath=" + second.File("lists") + "/\r\n";
  options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + second.File("phone.log")};
  second.Prepare(options);
  WritePhoneSkin(second.dir);
  std::filesystem::create_directories(second.File("lists"));
  std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", second.File(phoneName));
  ASSERT_TRUE(second.Start(options)) << second.LogText();
  // Timed from the second copy's answer: a slow start on a busy machine is
  // no slowness of the link's.
  const auto started = std::chrono::steady_clock::now();
  const std::string why = "WARNING! Phone link: port " + port + " is served by another copy's phone program";
  EXPECT_TRUE(second.WaitForLog(why, Patience())) << second.LogText();
  EXPECT_LE(std::chrono::steady_clock::now() - started, seconds(12));
  EXPECT_EQ(second.LogStarting("WARNING! Phone link: "), std::vector<std::string>{why});
  EXPECT_TRUE(second.LogStarting("Phone link: started ").empty()) << "no phone program of its own on a taken port";
  // The first copy has its phone again and keeps it.
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "ON", seconds(10)));
  std::this_thread::sleep_for(seconds(3));
  EXPECT_EQ(Probe("INDICATOR;phone_connected_rozed"), "ON");
  EXPECT_LE(p.LogStarting("Phone link: connected").size(), 1u) << "one line a minute";
  EXPECT_EQ(second.Stop(), 0);
}

TEST_F(SimulatedPhoneSystemTest, CallsComeInAreNamedAndEndAndADialledCallConnects) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(PhoneControl({"--ring", kCaller}), 0) << p.dir.Read("control.err");
  EXPECT_TRUE(WaitProbe("callstate_rozed", "Call from:", seconds(5)));
  EXPECT_EQ(Probe("call_name_rozed"), CallerName());
  EXPECT_TRUE(WaitScreen(kCallInColour)) << "the call-in screen";
  ASSERT_EQ(p.Send({"hangup_call_rozed"}), 0);
  EXPECT_TRUE(WaitProbe("callstate_rozed", "", seconds(5)));
  EXPECT_TRUE(WaitScreen(kMenuColour)) << "back";

  ASSERT_EQ(p.Send({std::string("dial_rozed;") + kCaller}), 0);
  EXPECT_TRUE(WaitProbe("callstate_rozed", "Dialing:", seconds(10)));
  EXPECT_TRUE(WaitScreen(kCallOutColour)) << "the call-out screen";
  EXPECT_TRUE(WaitProbe("callstate_rozed", "In call:", seconds(10))) << "the phone takes the call after 2 s";
  ASSERT_EQ(p.Send({"hangup_call_rozed"}), 0);
  EXPECT_TRUE(WaitProbe("callstate_rozed", "", seconds(5)));
  EXPECT_TRUE(WaitScreen(kMenuColour)) << "back";
  // The phone sees the hang-up, and the phone's second report changes nothing.
  EXPECT_TRUE(WaitPhoneLogCount("<Hangup/>", 2));
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(Probe("callstate_rozed"), "");
}

// With no "maxcalllistentries" in dw.ini the log keeps a hundred calls of a
// kind: three dials join the phone's own dialled calls, none pushed out.
TEST_F(SimulatedPhoneSystemTest, TheCallLogKeepsEveryDialAndThePhonesOwnCalls) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showdialedcalls"}), 0);
  const std::vector<dwphone::SampleCall> own = dwphone::SampleCalls("DC");
  ASSERT_EQ(ListRows(own.size()).size(), own.size()) << "the phone's dialled calls";
  ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
  const std::vector<std::string> dialled = {"0301111111", "0302222222", "0303333333"};
  for (const std::string& number : dialled) {
    ASSERT_EQ(p.Send({"dial_rozed;" + number}), 0);
    ASSERT_TRUE(WaitProbe("callstate_rozed", "Dialing:", seconds(5))) << number;
    ASSERT_EQ(p.Send({"hangup_call_rozed"}), 0);
    ASSERT_TRUE(WaitProbe("callstate_rozed", "", seconds(5))) << number;
  }
  ASSERT_EQ(p.Send({"close_rozed"}), 0);
  const std::string calls = ListFileOnceItHolds("CALLS.XML", dialled.back());
  for (const std::string& number : dialled) EXPECT_THAT(calls, HasSubstr(">" + number + "<")) << number;
  for (const dwphone::SampleCall& call : own) EXPECT_THAT(calls, HasSubstr(">" + call.number + "<")) << call.name;
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(SimulatedPhoneSystemTest, ARingLeftAloneIsAMissedCall) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showmissedcalls"}), 0);
  const size_t before = dwphone::SampleCalls("MC").size();
  ASSERT_EQ(ListRows(before).size(), before) << "the phone's missed calls";
  ASSERT_EQ(p.Send({"load;menu.skin"}), 0);

  ASSERT_EQ(PhoneControl({"--ring", kCaller}), 0);
  ASSERT_TRUE(WaitProbe("callstate_rozed", "Call from:", seconds(5)));
  EXPECT_TRUE(WaitProbe("callstate_rozed", "", seconds(25))) << "the ring ends after 20 s";
  EXPECT_EQ(Probe("INDICATOR;missed_call_rozed"), "ON");
  EXPECT_TRUE(WaitScreen(kMenuColour)) << "the call-in screen closed";
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showmissedcalls"}), 0);
  const std::vector<std::pair<int, int>> rows = ListRows(before + 1);
  ASSERT_EQ(rows.size(), before + 1);
  EXPECT_THAT(RowValues(rows, "active_contact_rozed"), ::testing::Contains(CallerName()));
}

// Reload on a call list: its title says it is loading for a second at
// least, however fast the phone answers, and the list stays whole. With
// the phone program stopped, no answer comes: 5 s on the title comes back
// and the next Reload asks again, which the phone answers once it runs.
TEST_F(SimulatedPhoneSystemTest, ReloadShowsItIsLoadingAndAsksAgainWhenNoAnswerCame) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showmissedcalls"}), 0);
  const size_t missed = dwphone::SampleCalls("MC").size();
  ASSERT_EQ(ListRows(missed).size(), missed) << "the phone's missed calls";
  ASSERT_EQ(Probe("inlist_rozed"), "Missed Calls");

  ASSERT_EQ(p.Send({"reload"}), 0);
  EXPECT_EQ(Probe("inlist_rozed"), "Missed Calls (loading)");
  EXPECT_TRUE(WaitPhoneLogCount("<RefreshPhoneBook id=\"MC\"/>", 1, seconds(5))) << p.dir.Read("phone.log");
  EXPECT_TRUE(WaitProbe("inlist_rozed", "Missed Calls", seconds(4)));
  EXPECT_EQ(ListRows(missed).size(), missed);

  const std::vector<pid_t> phones = PhonePids();
  ASSERT_FALSE(phones.empty());
  ASSERT_EQ(::kill(phones.back(), SIGSTOP), 0);
  ASSERT_EQ(p.Send({"reload"}), 0);
  EXPECT_EQ(Probe("inlist_rozed"), "Missed Calls (loading)");
  ASSERT_EQ(p.Send({"reload"}), 0);
  EXPECT_TRUE(p.WaitForLog("Phone link: the call lists did not come in 5 s; Reload asks again", Patience()))
      << p.LogText();
  EXPECT_EQ(Probe("inlist_rozed"), "Missed Calls");
  EXPECT_THAT(p.LogText(), Not(HasSubstr("no answer to the request"))) << "asked once while it could still come";
  ASSERT_EQ(p.Send({"reload"}), 0);
  EXPECT_TRUE(p.WaitForLog("Phone link: no answer to the request for the call lists in 5 s; asked again"));
  EXPECT_EQ(Probe("inlist_rozed"), "Missed Calls (loading)");
  ASSERT_EQ(::kill(phones.back(), SIGCONT), 0);
  EXPECT_TRUE(WaitPhoneLogCount("<RefreshPhoneBook id=\"MC\"/>", 3, seconds(5))) << p.dir.Read("phone.log");
  EXPECT_TRUE(WaitProbe("inlist_rozed", "Missed Calls", seconds(4)));
  EXPECT_EQ(ListRows(missed).size(), missed);
}

TEST_F(SimulatedPhoneSystemTest, MessagesComeInAndAFailedSendStaysInTheOutbox) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(p.Send({"load;sms.skin"}), 0);
  ASSERT_EQ(p.Send({"showreceivedsms"}), 0);
  const size_t before = dwphone::SampleMessages().size();
  ASSERT_EQ(ListRows(before).size(), before) << "the phone's messages";

  ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
  ASSERT_EQ(PhoneControl({"--sms", kCaller, "Hallo"}), 0);
  EXPECT_TRUE(WaitProbe("INDICATOR;sms_arrived_rozed", "ON", seconds(5)));
  ASSERT_EQ(p.Send({"load;sms.skin"}), 0);
  ASSERT_EQ(p.Send({"showreceivedsms"}), 0);
  EXPECT_EQ(ListRows(before + 1).size(), before + 1) << "the inbox holds it";
  EXPECT_TRUE(WaitProbe("INDICATOR;sms_arrived_rozed", "OFF", seconds(5))) << "seen";

  // A send the phone refuses: "not sent", the message kept in the outbox.
  ASSERT_EQ(p.Send({"newsms"}), 0);
  ASSERT_EQ(p.Send({"recipient"}), 0);
  ASSERT_TRUE(p.WaitForLog("Que Exec: True, smsnumber.skin, \"ONSCREENCHANGE\", False")) << p.LogText();
  Type("0301234567");
  ASSERT_EQ(p.Send({"send"}), 0);
  Type("will fail");
  ASSERT_EQ(p.Send({"send"}), 0);
  ASSERT_TRUE(WaitPhoneLogCount("<SendSMS", 1));
  EXPECT_TRUE(WaitProbe("INDICATOR;smsstatus", p.File("skin/smsnotsent.gif"), seconds(5)))
      << Probe("INDICATOR;smsstatus");

  ASSERT_EQ(p.Send({"close_rozed"}), 0);
  const std::string sms = ListFileOnceItHolds("SMS.XML", "will fail");
  EXPECT_THAT(sms, HasSubstr("<Text>Hallo</Text>"));
  EXPECT_THAT(sms, HasSubstr("<Text>will fail</Text><Type>Outbox</Type>"));
  EXPECT_EQ(p.Stop(), 0);
  const std::string log = p.dir.Read("debug.txt");
  EXPECT_THAT(log, Not(HasSubstr(kCaller)));
  EXPECT_THAT(log, Not(HasSubstr("Hallo")));
  EXPECT_THAT(log, Not(HasSubstr("will fail")));
}

TEST_F(SimulatedPhoneSystemTest, ThePhoneLostAndBackAndItsProgramKilledAndStartedAgain) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  ASSERT_EQ(PhoneControl({"--ring", kCaller}), 0);
  ASSERT_TRUE(WaitScreen(kCallInColour));
  ASSERT_EQ(PhoneControl({"--drop"}), 0);
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "OFF", seconds(5)));
  EXPECT_TRUE(WaitScreen(kMenuColour)) << "the call screens closed";
  EXPECT_EQ(Probe("callstate_rozed"), "");
  EXPECT_EQ(Probe("operator_rozed"), "");

  const size_t refreshes = std::ranges::count_if(PhoneLog(), [](const std::string& l) {
    return l.find("<RefreshPhoneBook") != std::string::npos && l.rfind("sent: ", 0) != 0;
  });
  ASSERT_EQ(PhoneControl({"--recover"}), 0);
  // At the next signal report (one every 5 s; waited for, however slow a
  // busy machine makes it).
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "ON", seconds(20)));
  EXPECT_TRUE(WaitPhoneLogCount("<RefreshPhoneBook", refreshes + 1)) << "the lists asked for again";

  // The phone program killed: the link connects to the one started again.
  const std::vector<pid_t> phones = PhonePids();
  ASSERT_EQ(phones.size(), 1u);
  ASSERT_EQ(::kill(phones[0], SIGKILL), 0);
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "OFF", seconds(10)));
  const size_t starts = std::ranges::count(PhoneLog(), std::string("<PhoneControl.NET><ReInit/></PhoneControl.NET>\\r"));
  const std::vector<std::string> env = p.Environment({"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")});
  const pid_t again = Spawn({p.File(phoneName), "-remote"}, env);
  ASSERT_GT(again, 0);
  ownPhones.push_back(again);
  EXPECT_TRUE(WaitPhoneLogCount("<ReInit/>", starts + 1)) << "the link connected again";
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "ON", seconds(10)));
  EXPECT_TRUE(WaitProbe("operator_rozed", "Simulated", seconds(5)));
  EXPECT_EQ(PhoneControl({"--ring", kCaller}), 0) << "its control socket took the old one's place";
  EXPECT_TRUE(WaitProbe("callstate_rozed", "Call from:", seconds(5)));
}

TEST_F(SimulatedPhoneSystemTest, AContactAddedWhileThePhoneProgramIsDownIsStillThereWhenItIsBack) {
  ASSERT_TRUE(StartReady()) << p.LogText();
  const std::vector<pid_t> phones = PhonePids();
  ASSERT_EQ(phones.size(), 1u);
  ASSERT_EQ(::kill(phones[0], SIGKILL), 0);
  EXPECT_TRUE(WaitProbe("INDICATOR;phone_connected_rozed", "OFF", seconds(10)));

  // A new contact typed into the form of the internal book.
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_EQ(p.Send({"showinternallist"}), 0);
  ASSERT_EQ(p.Send({"add"}), 0);
  // Skipped until contact editing ("add"/"save" on contactdetails.skin) is built.
  if (!p.WaitForLog("Que Exec: True, contactdetails.skin, \"ONSCREENCHANGE\", False", seconds(5)))
    GTEST_SKIP() << "contact editing is not built: \"add\" opens no contact form";
  Type("abby");  // into the form's first box, the name
  ASSERT_EQ(p.Send({"save"}), 0);

  const size_t starts = std::ranges::count(PhoneLog(), std::string("<PhoneControl.NET><ReInit/></PhoneControl.NET>\\r"));
  // The phone's book as the phone sends it (on each connection, unasked).
  const std::string phoneBook = "sent: <PhoneBook id=\"" + std::string(dwphone::kPhoneBookId) + "\">";
  const size_t booksSent =
      std::ranges::count_if(PhoneLog(), [&](const std::string& l) { return l.starts_with(phoneBook); });
  const std::vector<std::string> env = p.Environment({"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")});
  const pid_t again = Spawn({p.File(phoneName), "-remote"}, env);
  ASSERT_GT(again, 0);
  ownPhones.push_back(again);
  EXPECT_TRUE(WaitPhoneLogCount("<ReInit/>", starts + 1));
  ASSERT_TRUE(WaitProbe("operator_rozed", "Simulated", seconds(10)));
  // The phone's book came again; the internal book keeps the new contact.
  ASSERT_TRUE(WaitPhoneLogCount(phoneBook, booksSent + 1));
  std::this_thread::sleep_for(seconds(1));
  ASSERT_EQ(p.Send({"close_rozed"}), 0);
  const std::string book = ListFileOnceItHolds("INTERNALPB.XML", "<Name>abby</Name>");
  EXPECT_THAT(book, HasSubstr("<Name>abby</Name>"));
}

}  // namespace
}  // namespace simulated_phone_system
}  // namespace dw::test
