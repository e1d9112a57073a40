// "T" lines: the screen timer, the jog wheel, text boxes and the GPS
// location screen's button and label, as the loader's dispatch hands them on.
#include "skin/TimerWheelLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "draw/TouchWheel.h"
#include "platform/forms/Form.h"
#include "screen/HeartbeatFixture.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLines.h"
#include "skin/SkinText.h"
#include "support/WheelLines.h"

namespace dw::test {
namespace {

// The wheel line of the shared helper, with the code a T line needs.
std::string TWheel(const std::map<int, std::string>& zones = {}) { return "T" + WheelLine(zones).substr(1); }

// The code, then n - 1 fields "1".
std::string TFields(int n) {
  std::string line = "T";
  for (int i = 1; i < n; ++i) line += ",1";
  return line;
}

// A 19-field line as the GPS location screen's skin writes it.
constexpr const char* kLocationLine =
    "T,10,20,30,40,a,b,c,d,255,128,0,e,f,g,16,\"Arial\",\"gpslat\",\"left\"";

class TimerWheelLinesTest : public SkinTest {
 protected:
  void Lines(const std::string& skinFile, std::initializer_list<std::string> lines) {
    SkinSource source{"", skinFile};
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  void Lines(std::initializer_list<std::string> lines) { Lines("a.skin", lines); }
  // The text boxes made: the first text box line takes the screen's first box.
  size_t TextBoxes() { return screen().txt.size(); }
  SkinText text{""};
};

TEST_F(TimerWheelLinesTest, TheTimerLineSetsThePeriodReadAsANumber) {
  struct Case { std::string line; int16_t want; };
  const std::vector<Case> cases = {
      {"TMR,30", 30},     {"tmr,45", 45},        {"TmRx,12", 12},      {"tmr,abc", 0},   // no number: 0
      {"TMR, 20s", 20},   {"TMR,2.5", 2},        {"TMR,3.5", 4},       {"TMR,-4", -4},
      {"TMR,99999", 7},   {"TMR,-40000", 7},     {"TMR", 7},            // out of 16 bits or no field: unchanged
      {"TMR," + TFields(23).substr(2), 1},                              // a timer even with 23 fields
  };
  for (const auto& c : cases) {
    screen().TIMESet = 7;
    Lines({c.line});
    EXPECT_EQ(screen().TIMESet, c.want) << c.line;
  }
  EXPECT_EQ(screen().TW, nullptr);
  EXPECT_EQ(TextBoxes(), 1u);  // only the template box, unused
  EXPECT_FALSE(screen().FirstTextboxIsUsed());
}

TEST_F(TimerWheelLinesTest, AWheelLineSetsUpTheOneWheel) {
  const std::string line = TWheel({{4, "load;third.skin"}});
  Lines({line});
  ASSERT_NE(screen().TW, nullptr);
  TouchWheel& wheel = *screen().TW;
  EXPECT_EQ(wheel.Bounds(), (platform::Rect{100, 100, 300, 300})) << "design pixels until the first show";
  EXPECT_EQ(wheel.Tag, line);
  EXPECT_TRUE(screen().ShowTW);
  EXPECT_FALSE(wheel.Visible());
  EXPECT_EQ(screen().NGs.Items(), std::vector<std::string>{line});

  Lines({line});  // the same line again: one zone, the same place
  EXPECT_EQ(screen().NGs.Count(), 1u);
  EXPECT_EQ(screen().TW, &wheel);

  // Another wheel line moves the same wheel and takes its place in the Tag.
  std::string moved = line;
  moved.replace(0, std::string("T,100,100,300,300").size(), "TW,10,20,30,40");
  Lines({moved});
  EXPECT_EQ(screen().TW, &wheel);
  EXPECT_EQ(wheel.Bounds(), (platform::Rect{10, 20, 30, 40}));
  EXPECT_EQ(wheel.Tag, moved);
  EXPECT_EQ(screen().NGs.Count(), 2u);
  EXPECT_EQ(TextBoxes(), 1u);
  EXPECT_FALSE(screen().FirstTextboxIsUsed());

  // A place field that is no whole number leaves that edge; the line is kept.
  std::string badTop = moved;
  badTop.replace(0, std::string("TW,10,20").size(), "T,11,x");
  Lines({badTop});
  EXPECT_EQ(wheel.Bounds(), (platform::Rect{11, 20, 30, 40}));
  EXPECT_EQ(wheel.Tag, badTop);
  EXPECT_TRUE(screen().NGs.Contains(badTop));
}

TEST_F(TimerWheelLinesTest, OtherFieldCountsAreTextBoxes) {
  Lines({TFields(22), TFields(24), "T,5,5,50,20"});
  EXPECT_TRUE(screen().FirstTextboxIsUsed());
  EXPECT_EQ(TextBoxes(), 3u);
  EXPECT_EQ(screen().TW, nullptr);
  EXPECT_FALSE(screen().ShowTW);
  EXPECT_EQ(screen().NGs.Count(), 0u);
}

TEST_F(TimerWheelLinesTest, TheGpsLocationScreenMakesAButtonAndALabelInsteadOfATextBox) {
  Lines("MapPoint_GPS_Location.skin", {kLocationLine, TFields(18)});
  ASSERT_EQ(screen().ButtonTable().size(), 2u);
  const ButtonItem& b = screen().ButtonTable()[1];
  EXPECT_EQ(b.Id, "bxx");
  EXPECT_EQ((std::vector<int32_t>{b.Left, b.Top, b.Width, b.Height}), (std::vector<int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(b.Command, "\"gpslat\"");
  EXPECT_EQ(b.SecondText, "\"left\"");

  ASSERT_EQ(screen().LabelTable().size(), 2u) << "18 fields make nothing";
  const LabelItem& l = screen().LabelTable()[1];
  EXPECT_EQ(l.Id, "lxx");
  EXPECT_EQ((std::vector<int32_t>{l.Left, l.Top, l.Width, l.Height}), (std::vector<int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(l.Colour, 255 + 128 * 256);
  EXPECT_EQ(l.FontSize, 16);
  EXPECT_EQ(l.FontName, "\"Arial\"");
  EXPECT_EQ(l.Code, "\"gpslat\"");
  EXPECT_EQ(l.Mode, "\"left\"");
  EXPECT_FALSE(screen().FirstTextboxIsUsed());

  // The same line on any other screen is a text box.
  Lines("gps.skin", {kLocationLine});
  EXPECT_TRUE(screen().FirstTextboxIsUsed());
  EXPECT_EQ(screen().ButtonTable().size(), 2u);
}

// The timer line read by the loader drives the heartbeat's "TIMER" event.
class TimerLineHeartbeatTest : public HeartbeatTest {};

TEST_F(TimerLineHeartbeatTest, TheHeartbeatRaisesTimerEveryPeriodOfTheLine) {
  SkinText text{""};
  std::string line = "TMR,30";
  DispatchSkinLine(Menu(), SkinSource{"", "menu.skin"}, text, line);
  Seconds(29);
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 0);
  Seconds(2);
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 1);
  Seconds(30);
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 2);
}

}  // namespace
}  // namespace dw::test
