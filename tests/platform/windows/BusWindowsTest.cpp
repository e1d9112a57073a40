// Windows announced on the bus: listed in the order announced, gone with
// their program, told what is done to them in one action packet each; an
// action packet from a program is refused.
#include <gtest/gtest.h>

#include "platform/windows/BusWindows.h"
#include "support/BusFixture.h"

namespace dw::test {
namespace {

class BusWindowsTest : public BusTest {
 protected:
  // The base's server is opened here, after the members are built, which is why windows below is
  // given a function that fetches the server and not a pointer to it.
  void SetUp() override { Open(); }
  // A connected program that announced a window with that caption.
  std::unique_ptr<platform::BusClient> Window(const std::string& caption, const std::string& className = "cls") {
    // Waiting for the Ack means the window is already listed when this returns. The caller must
    // keep the client, because the window goes with it.
    auto c = Connect();
    auto answer = Ask(*c, platform::MakeAnnounce(className, caption));
    EXPECT_TRUE(answer && answer->kind == platform::BusKind::Ack);
    return c;
  }
  // Takes the next packet the program receives, pumping for at most 20 seconds. Nothing received
  // and a packet of another kind both give nullopt, and the packet is used up either way.
  std::optional<std::string> Action(platform::BusClient& c) {
    std::optional<platform::BusPacket> p;
    PumpUntil([&] { return (p = c.Receive(std::chrono::milliseconds(0))).has_value(); }, std::chrono::seconds(20));
    if (!p || p->kind != platform::BusKind::Action) return std::nullopt;
    return p->bytes;
  }
  platform::BusWindows windows{[this] { return server.get(); }};
};

TEST_F(BusWindowsTest, ListsWindowsInTheOrderAnnouncedNotConnected) {
  auto first = Connect();
  auto second = Window("Second");
  // The program that connected first announces last, so connection order and announcement order
  // differ.
  ASSERT_TRUE(Ask(*first, platform::MakeAnnounce("c", "First")));
  auto plain = Connect();  // connected, no window
  const auto list = windows.TopLevel();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(windows.Caption(list[0]), "Second");
  EXPECT_EQ(windows.Caption(list[1]), "First");
  // Announcing again changes the caption, not the place.
  ASSERT_TRUE(Ask(*second, platform::MakeAnnounce("c", "Second again")));
  EXPECT_EQ(windows.Caption(windows.TopLevel()[0]), "Second again");
}

TEST_F(BusWindowsTest, AWindowGoesWithItsProgram) {
  auto w = Window("Tool");
  const auto id = windows.TopLevel().at(0);
  EXPECT_TRUE(windows.Alive(id));
  w.reset();
  // The server notices the lost connection only while it is pumped.
  PumpUntil([&] { return !windows.Alive(id); });
  EXPECT_FALSE(windows.Alive(id));
  EXPECT_TRUE(windows.TopLevel().empty());
  // An id that has gone stale may still be asked about; it answers with empty values.
  EXPECT_EQ(windows.Caption(id), "");
  EXPECT_FALSE(windows.Bounds(id).has_value());
}

TEST_F(BusWindowsTest, EachActionIsOnePacket) {
  auto w = Window("Tool", "ToolClass");
  const auto id = windows.TopLevel().at(0);
  EXPECT_EQ(windows.ClassNames(id), std::vector<std::string>{"ToolClass"});
  windows.Move(id, {10, -20, 300, 200});
  EXPECT_EQ(Action(*w), "@move 10 -20 300 200");
  // The program has sent nothing back, so these bounds are the ones Move was given.
  EXPECT_EQ(windows.Bounds(id), (platform::Rect{10, -20, 300, 200}));
  windows.SetOpacity(id, 127, true);
  EXPECT_EQ(Action(*w), "@opacity 127 1");
  windows.SetOpacity(id, std::nullopt, true);
  // No opacity is sent as fully opaque, 255, with the second number 0 even though true was passed.
  EXPECT_EQ(Action(*w), "@opacity 255 0");
  windows.TypeKeys(id, "a;b");
  EXPECT_EQ(Action(*w), "@keys a;b");
  windows.SetForeground(id);
  EXPECT_EQ(Action(*w), "@foreground");
}

TEST_F(BusWindowsTest, AProgramThatSendsAnActionIsClosed) {
  auto w = Window("Tool");
  ASSERT_TRUE(w->Send(platform::MakeAction("@hide")));
  EXPECT_TRUE(ClosedByServer(*w));
  EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(BusWindowsTest, AnActionTooLongForAPacketIsNotSent) {
  auto w = Window("Tool");
  const auto id = windows.TopLevel().at(0);
  // The text alone is as long as a whole packet, so with "@keys " before it the action cannot fit.
  windows.TypeKeys(id, std::string(platform::kBusMaxPacket, 'k'));
  Pump();
  EXPECT_FALSE(w->Receive(std::chrono::milliseconds(0)).has_value());
  EXPECT_EQ(ErrorLines(), 1u);
  // The refused action costs one error line, but the program stays connected.
  EXPECT_TRUE(windows.Alive(id));
}

TEST(BusAction, RoundTrips) {
  const auto p = platform::DecodeBusPacket(platform::EncodeBusPacket(platform::MakeAction("@move 1 2 3 4")));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, platform::BusKind::Action);
  EXPECT_EQ(p->bytes, "@move 1 2 3 4");
}

}  // namespace
}  // namespace dw::test
