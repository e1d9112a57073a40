// The real program, headless, without a phone program: the internal phone
// book (INTERNALPB.XML, three contacts) is read when the phone link starts,
// "load;contacts.skin" shows it in the screen's phone list, and a touch on
// a row selects that contact: its numbers reach the number labels and its
// name the contact codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/PhoneListRows.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// The list takes x 0 to 299 and the labels start at x 305, so a scan of one area never meets the
// text of the other. The two text colours differ as well, and must match the colours written into
// contacts.skin below.
constexpr int kWidth = 400;
constexpr int kHeight = 240;
constexpr int kPhoneListWidth = 300;
constexpr uint32_t kPhoneRowText = 0xFFFFFF;
constexpr uint32_t kLabelText = 0x00FF00;

void WritePhoneSkin(const TempDir& dir) {
  dir.Write("skin/general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                                "xposition=0\r\nyposition=0\r\n");
  // One flat grey for all four pictures: neither text colour occurs in the background, so a white
  // or green pixel has to come from drawn text.
  for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
    dir.Write(std::string("skin/") + name, Bmp24(std::vector<uint32_t>(kWidth * kHeight, 0x808080), kWidth, kHeight));
  const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Phone\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
  dir.Write("skin/menu.skin", header);
  // White rows; the selected one white on blue.
  std::string contacts = header +
                         "P,0,0,300,240,255,255,255,255,255,255,0,0,255,255,255,255,0,16,\"Arial\",0\r\n";
  // Label tops step by 40 from 10: home 10, work 50, mobil 90, fax 130, other 170. The test passes
  // these numbers to LabelShows, so reordering the codes changes what it checks.
  int y = 10;
  for (const char* code : {"number_home_rozed", "number_work_rozed", "number_mobil_rozed", "number_fax_rozed",
                           "number_other_rozed"}) {
    contacts += std::string("L_") + code + ",305," + std::to_string(y) + ",95,30,0,255,0,14,\"Arial\",\"" + code +
                "\",\"left\"\r\n";
    y += 40;
  }
  dir.Write("skin/contacts.skin", contacts);
}

// Selected and unselected rows are both white, so the selection does not change which rows are
// found.
std::vector<std::pair<int, int>> RowBands(const platform::Surface& frame) {
  return PhoneListRowBands(frame, kPhoneListWidth, kHeight, kPhoneRowText);
}

// One pixel of exactly the label colour within the label's 30 lines is enough; the mask drops the
// top byte before comparing. It tells that some text is drawn, not which.
bool LabelShows(const platform::Surface& frame, int top) {
  for (int y = top; y < top + 30; ++y)
    for (int x = 305; x < kWidth; ++x)
      if ((frame.Pixel(x, y) & 0xFFFFFFu) == kLabelText) return true;
  return false;
}

// Polls for up to 20 s, taking at least one frame. On a timeout it returns the last frame although
// the check failed, or nullopt if that last try gave none, so callers must test the condition
// again.
std::optional<platform::Surface> FrameWhen(ProgramLauncher& p, const std::function<bool(const platform::Surface&)>& check) {
  std::optional<platform::Surface> frame;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    frame = p.Frame();
    if (frame && check(*frame)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return frame;
}

TEST(PhoneListSystem, TheContactListShowsTheBookAndATouchSelectsAContact) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin.clear();
  options.ini = "phocopath=\r\ncontactspicturespath=/pics/\r\n";
  p.Prepare(options);
  WritePhoneSkin(p.dir);
  // Only Bob has a work number, so the work label tells his selection from Ada's, whose home
  // number already fills the first label.
  p.dir.Write("INTERNALPB.XML",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AddressBook>"
              "<AddressBookEntry><Name>Ada</Name><PhoneHome>030 111</PhoneHome></AddressBookEntry>"
              "<AddressBookEntry><Name>Bob</Name><PhoneHome>030 222</PhoneHome><PhoneWork>030 333</PhoneWork>"
              "</AddressBookEntry>"
              "<AddressBookEntry><Name>Cyd</Name><PhoneMobil>0170 444</PhoneMobil></AddressBookEntry>"
              "</AddressBook>");
  ASSERT_TRUE(p.Start(options));
  ASSERT_EQ(p.Send({"load;contacts.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;contacts.skin")) << p.LogText();

  std::optional<platform::Surface> frame =
      FrameWhen(p, [](const platform::Surface& f) { return RowBands(f).size() == 3; });
  ASSERT_TRUE(frame);
  const std::vector<std::pair<int, int>> rows = RowBands(*frame);
  ASSERT_EQ(rows.size(), 3u) << "one row for each contact";
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;active_contact_rozed"}, &out), 0);
  EXPECT_EQ(out, "active_contact_rozed||Ada\n") << "the fill selects the first row";

  // The touch height comes from the drawn frame, not from an assumed row height: a second band
  // from 40 to 54 would give 47. x 100 lies inside the 300 wide list.
  const std::string y = std::to_string((rows[1].first + rows[1].second) / 2);
  ASSERT_EQ(p.Send({"--input", "down 100 " + y, "--input", "up 100 " + y, "--pace", "50"}), 0);
  // Home and work hold numbers now; the fax label stays empty.
  frame = FrameWhen(p, [](const platform::Surface& f) { return LabelShows(f, 10) && LabelShows(f, 50); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(LabelShows(*frame, 10));
  EXPECT_TRUE(LabelShows(*frame, 50));
  // 130 is the fax label, the fourth: 10 + 3 * 40.
  EXPECT_FALSE(LabelShows(*frame, 130));
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;active_contact_rozed"}, &out), 0);
  EXPECT_EQ(out, "active_contact_rozed||Bob\n");
  // The pixels only showed that the work label has text; this checks the number itself.
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;number_work_rozed"}, &out), 0);
  EXPECT_EQ(out, "number_work_rozed||030 333\n");

  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
