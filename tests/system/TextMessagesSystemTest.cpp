// The real program, headless, with dwphone as its phone program: a text
// message written on the editor screen (recipient typed on the recipient
// screen, text typed into the editor) goes to the phone program, the
// phone's answer moves it to the sent list of SMS.XML, and neither the text
// nor the number reaches the debug log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/Text.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The editor: text box 0 holds the message. The recipient screen: a box for
// the typed number.
constexpr const char* kEditorSkin =
    "DASHWRIGHT SKIN\r\nSKINNAME=SMS editor\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n"
    "T,0,0,80,20,0,0,0,255,255,255,10,\"Arial\",\"smstext\"\r\n";
constexpr const char* kRecipientSkin =
    "DASHWRIGHT SKIN\r\nSKINNAME=SMS recipient\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n"
    "T,0,0,80,20,0,0,0,255,255,255,10,\"Arial\",\"number_manual_rozed\"\r\n";

class TextMessagesSystemTest : public ::testing::Test {
 protected:
  void TearDown() override { p.Stop(); }

  // dwphone beside the program, under a name of this run's own, answering
  // the first SendSMS it gets with a confirmation.
  ProgramLauncher::Options Options() {
    const std::string phoneName = "dwphone-sms-" + std::to_string(::getpid());
    port = std::to_string(ClosedLoopbackPort());
    const std::string script =
        "send <InitDone stage=\"1\" timedOut=\"False\"/>\n"
        "send <InitDone stage=\"2\"/>\n"
        "expect <SendSMS\n"
        "send <SMSSent>True</SMSSent>\n";
    ProgramLauncher::Options options;
    listFolder = p.File("lists") + "/";
    options.ini = "phocopath=" + p.File(phoneName) + "\r\nphonelistspath=" + listFolder + "\r\n";
    options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log"),
                   "DWPHONE_SCRIPT=" + p.dir.Write("phone.script", script)};
    p.Prepare(options);
    std::filesystem::create_directories(listFolder);
    p.dir.Write("skin/smsoutdetails.skin", kEditorSkin);
    p.dir.Write("skin/smsnumber.skin", kRecipientSkin);
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName), ec);
    if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName));
    return options;
  }

  // The phone program's log once a line holds text (at most 30 s).
  std::vector<std::string> PhoneLogWith(const std::string& text) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 1500; ++i) {
      lines = text::SplitLines(p.dir.Read("phone.log"));
      for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return lines;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
  }

  void Type(const std::string& text) {
    for (char c : text) ASSERT_EQ(p.Send({std::string(1, c)}), 0);
  }

  ProgramLauncher p;
  std::string port;
  std::string listFolder;
};

TEST_F(TextMessagesSystemTest, AMessageWrittenAndSentIsConfirmedIntoTheSentListAndNeverLogged) {
  ASSERT_TRUE(p.Start(Options()));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port)) << p.LogText();
  ASSERT_FALSE(PhoneLogWith("<ReInit/>").empty());
  ASSERT_EQ(p.Send({"newsms"}), 0);
  ASSERT_EQ(p.Send({"recipient"}), 0);
  ASSERT_TRUE(p.WaitForLog("Que Exec: True, smsnumber.skin, \"ONSCREENCHANGE\", False")) << p.LogText();
  Type("01704455667");
  ASSERT_EQ(p.Send({"send"}), 0);  // the recipient taken, back to the editor
  Type("Hallo");
  ASSERT_EQ(p.Send({"send"}), 0);
  const std::vector<std::string> phone = PhoneLogWith("SendSMS");
  EXPECT_THAT(phone, Contains("<PhoneControl.NET><SendSMS number=\"01704455667\">Hallo</SendSMS></PhoneControl.NET>\\r"));

  // The confirmation moved it to the sent list; SMS.XML is written at once.
  ASSERT_EQ(p.Send({"close_rozed"}), 0);
  std::string sms;
  for (int i = 0; i < 1500 && sms.find("<Type>SMSSent</Type>") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sms = p.dir.Read("lists/SMS.XML");
  }
  EXPECT_THAT(sms, HasSubstr("<Text>Hallo</Text><Type>SMSSent</Type>")) << sms;
  EXPECT_EQ(sms.find("Hallo"), sms.rfind("Hallo")) << "kept once: " << sms;
  EXPECT_EQ(p.Stop(), 0);
  const std::string log = p.dir.Read("debug.txt");
  EXPECT_THAT(log, Not(HasSubstr("Hallo")));
  EXPECT_THAT(log, Not(HasSubstr("4455667")));
}

}  // namespace
}  // namespace dw::test
