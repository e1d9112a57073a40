// A call placed and ended from another program's commands, over the link's
// real socket to a loopback peer standing in for the phone program (the
// link is up as the phone program's start-up report leaves it), with the
// numbers kept out of the debug log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "command/COMReceive.h"
#include "phone/PhoneLinkFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CallsLinkTest : public PhoneLinkWordsTest {
 protected:
  void SetUp() override {
    PhoneLinkWordsTest::SetUp();
    // A skin file becomes a screen of its name.
    app().command.Hooks.LoadSkin = [](const std::string&, const std::string& file, SkinForm& s, bool) {
      s.Tag = file;
      return true;
    };
    app().shell.skinpath = dir / "skin/";
    peer = Running();
    app().phone.PhoneLinkUp = true;
  }
  static void Receive(std::string text) { COMReceive(text); }
  // What the peer can read now; the link writes a body as it is sent.
  std::vector<std::string> Bodies() const {
    pollfd p{peer, POLLIN, 0};
    ::poll(&p, 1, 300);
    return PeerBodies(peer);
  }
  bool LogHolds(const std::string& text) const { return Log().find(text) != std::string::npos; }

  int peer = -1;
};

TEST_F(CallsLinkTest, ADialAndAHangUpFromAnotherProgramReachThePhoneAndTheCallScreen) {
  Receive("dial_rozed;0123456");
  EXPECT_THAT(Bodies(), ElementsAre("<Dial number=\"0123456\"/>"));
  EXPECT_EQ(app().screen.CurScreen, "call_out.skin");
  EXPECT_EQ(app().phone.CallState, 3);

  Receive("hangup_call_rozed");
  EXPECT_THAT(Bodies(), ElementsAre("<Hangup/>"));
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(app().phone.CallState, 0);

  Receive("play||ROZED_DIAL;0123456");
  EXPECT_THAT(Bodies(), ElementsAre("<Dial number=\"0123456\"/>"));

  const std::vector<std::string> texts = DebugLogTexts(Log());
  EXPECT_THAT(texts, Contains("COMReceive: dial_rozed;*"));
  EXPECT_THAT(texts, Contains("SDK command: dial_rozed;*"));
  EXPECT_THAT(texts, Contains("Executing: dial_rozed;*"));
  EXPECT_THAT(texts, Contains("COMReceive: play||ROZED_DIAL;*"));
  EXPECT_THAT(texts, Contains("Executing: ROZED_DIAL;*"));
  EXPECT_FALSE(LogHolds("0123456")) << Log();
}

TEST_F(CallsLinkTest, ANumberThatIsNoNumberDialsAtMostOnceAndAddsNoElement) {
  const std::string huge(10000, '5');
  const std::string hostile = "0\"><Quit/><Dial number=\"1";
  for (const std::string& number : {std::string(), huge, hostile}) {
    SCOPED_TRACE(number.substr(0, 40));
    Receive("dial_rozed;" + number);
    const std::vector<std::string> bodies = Bodies();
    if (number.empty()) {
      EXPECT_THAT(bodies, IsEmpty());
      continue;
    }
    ASSERT_EQ(bodies.size(), 1u);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<m>" + bodies[0] + "</m>").c_str()));
    const pugi::xml_node root = doc.child("m");
    EXPECT_EQ(std::distance(root.begin(), root.end()), 1);
    EXPECT_STREQ(root.first_child().name(), "Dial");
    EXPECT_EQ(root.first_child().attribute("number").value(), number);
    Receive("hangup_call_rozed");
    EXPECT_THAT(Bodies(), ElementsAre("<Hangup/>"));
  }
  EXPECT_FALSE(LogHolds("55555")) << "the long number is not logged";
  EXPECT_FALSE(LogHolds("Quit")) << "nor the hostile one";
}

TEST_F(CallsLinkTest, AnAcceptGoesOutWhateverTheLinkReports) {
  app().phone.CallState = 2;
  app().phone.PhoneLinkUp = false;  // the Accept does not depend on it
  Receive("accept_call_rozed");
  EXPECT_THAT(Bodies(), ElementsAre("<Accept/>"));
}

}  // namespace
}  // namespace dw::test
