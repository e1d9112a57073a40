// The focused item driven by keys: the arrow keys step a focused slider or
// the current list, and Enter runs the focused button or opens the focused
// list's row. Keys go in through the display's input and the default key
// table, as a keyboard gives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/KeyTable.h"
#include "screen/ListEventFixture.h"
#include "screen/SliderFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEnter = 13;

class SliderKeysTest : public SliderTest {
 protected:
  void SetUp() override {
    SliderTest::SetUp();
    LoadKeyTable();
    auto& services = app().values.Sliders;
    services.GetBalance = [this] { return balance; };
    services.SetBalance = [this](int32_t b) { balance = b; };
  }
  int32_t balance = 50;
};

TEST_F(SliderKeysTest, UpAndDownStepTheFocusedSliderAndDrawIt) {
  const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "balance"});
  screen().UpdateSliders();
  const int32_t start = LastValue(n);
  platform.Key(kRight);  // the slider's touch area takes the focus
  ASSERT_EQ(Press().FocusIndex, 1);
  platform.Key(kUp);
  EXPECT_EQ(balance, 55);
  EXPECT_GT(LastValue(n), start);  // drawn at its new value
  platform.Key(kDown);
  platform.Key(kDown);
  EXPECT_EQ(balance, 45);
  EXPECT_LT(LastValue(n), start);
  EXPECT_THAT(ExecTexts(), Contains("\"ONSLDbalance\", False"));
}

TEST_F(SliderKeysTest, ASliderGivingTheFocusToAListIsLeftToTheSliders) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "balance"});
  screen().UpdateSliders();
  int reads = 0;
  app().values.Sliders.ReadMixer = [&] { ++reads; };
  screen().ShowPL = true;
  platform.Key(kRight);
  ASSERT_EQ(Press().FocusIndex, 1);
  ASSERT_EQ(Pixel(290, 110), kOnRgb);
  reads = 0;
  platform.Key(kRight);  // to the play list
  EXPECT_EQ(Press().FocusIndex, -1);
  EXPECT_EQ(reads, 1);
  EXPECT_NE(Pixel(290, 110), kOffRgb);  // not painted as a plain button
}

class FocusKeysTest : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    LoadKeyTable();
    Fill(PL(), {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"});
    Fill(DL(), {"LSTa", "LSTb", "LSTc", "LSTd"});
    PL().SetValue(2);
    DL().SetValue(2);
    s().AppName = "nav";
    Forget();
  }
  void Key(int key) { platform.Key(key, 0, key == kEnter ? kEnter : 0); }
  int16_t Focus() { return Press().FocusIndex; }
};

TEST_F(FocusKeysTest, UpAndDownMoveTheCurrentListWhileAButtonOrAListHasTheFocus) {
  Button(100, 300, 100, 50, "\"GO\"");
  Button(300, 300, 100, 50, "\"slider\"");  // not exactly a slider's touch area
  s().CurrControl = &PL();
  Key(kUp);  // nothing focused: nothing moves
  EXPECT_EQ(PL().Value(), 2);
  Key(kRight);
  ASSERT_EQ(Focus(), 1);
  Key(kUp);
  EXPECT_EQ(PL().Value(), 1);
  Key(kDown);
  Key(kDown);
  EXPECT_EQ(PL().Value(), 3);
  s().CurrControl = &DL();
  Key(kRight);
  ASSERT_EQ(Focus(), 2);
  Key(kUp);
  EXPECT_EQ(DL().Value(), 1);
  s().CurrControl = nullptr;  // never set: nothing moves
  Key(kDown);
  EXPECT_EQ(DL().Value(), 1);
  EXPECT_EQ(PL().Value(), 3);
  // The play list taking the focus becomes the current list.
  s().ShowPL = true;
  Key(kRight);
  ASSERT_EQ(Focus(), -1);
  Key(kDown);
  EXPECT_EQ(PL().Value(), 4);
  EXPECT_EQ(DL().Value(), 1);
}

TEST_F(FocusKeysTest, UpOnTheFirstRowStaysThereAndDownOnTheLastStaysThere) {
  s().ShowPL = true;
  Key(kRight);
  ASSERT_EQ(Focus(), -1);
  PL().SetValue(0);
  Key(kUp);
  EXPECT_EQ(PL().Value(), 0);
  PL().SetValue(4);
  Key(kDown);
  EXPECT_EQ(PL().Value(), 4);
}

TEST_F(FocusKeysTest, EnterOnAButtonRunsItsStoredCommandWithoutThePressEventOrLook) {
  Button(100, 300, 100, 50, "\"GO\"");
  // A keyboard key whose letter is "a": Enter sends its command, not its letter.
  screen().AddBtn("K,300,300,100,50,65,97,65,\"q\"");
  Words({"q", "a"});
  Key(kRight);
  Forget();
  Key(kEnter);
  EXPECT_THAT(ExecTexts(), ElementsAre("\"CTRLEXEC\", False", "\"GO\", False"));
  EXPECT_EQ(Pixel(150, 325), kOnRgb);  // still lit, never pressed
  Key(kRight);
  Key(kEnter);
  EXPECT_THAT(seen, ElementsAre("q"));
  EXPECT_THAT(PressTexts(), IsEmpty());
}

TEST_F(FocusKeysTest, EnterOnAListOpensItsSelectedRowAndOnTheOtherListsDoesNothing) {
  struct Case {
    const char* name;
    bool pl, dl, pb, cl;
    int16_t focus;
    std::vector<std::string> calls;
  } cases[] = {
      {"play list", true, false, false, false, -1, {"idle PL_DBLClick", "behind nav", "play 2"}},
      {"browser list", false, true, false, false, -2, {"idle DL_DBLClick", "behind nav"}},
      {"phone list", false, false, true, false, -3, {}},
      {"custom list", false, false, false, true, -4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s().ShowPL = c.pl;
    s().ShowDL = c.dl;
    s().ShowPB = c.pb;
    s().ShowCL = c.cl;
    Key(kRight);
    ASSERT_EQ(Focus(), c.focus);
    Forget();
    Key(kEnter);
    std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "\"CTRLEXEC\", False");
    calls.erase(calls.begin());
    EXPECT_EQ(calls, c.calls);
    Key(kLeft);  // no buttons: back to no focus
    ASSERT_EQ(Focus(), 0);
  }
}

TEST_F(FocusKeysTest, EnterEndsAnIdlePhaseQuietly) {
  Button(100, 300, 100, 50, "\"GO\"");
  Key(kRight);
  s().IDLESet = 5;
  s().IDLECount = 9;
  app().screen.IdleFaded = true;
  Forget();
  Key(kEnter);
  EXPECT_EQ(s().IDLECount, 0);
  EXPECT_FALSE(app().screen.IdleFaded);
  EXPECT_THAT(ExecTexts(), Not(Contains(HasSubstr("IDLEEND"))));
  EXPECT_THAT(ExecTexts(), Contains("\"GO\", False"));
}

TEST_F(FocusKeysTest, TheFocusWordsActOnTheIssuingScreenOnly) {
  Button(100, 300, 100, 50, "\"GO\"");
  ScreenHandle other = AddScreen("other.skin");
  other->AddBtn("B,0,0,10,10,\"OTHER\"");
  other->ShowPL = true;
  Run("\"ctrlleft\"", other);
  EXPECT_EQ(other->Press().FocusIndex, -1);
  EXPECT_EQ(Focus(), 0);
  Run("\"CtrlRight\"");
  EXPECT_EQ(Focus(), 1);
  Forget();
  Run("\"ctrlexec\"");
  EXPECT_THAT(ExecTexts(), ElementsAre("\"ctrlexec\", False", "\"GO\", False"));
  EXPECT_THAT(unmatched, ElementsAre("GO"));  // the words themselves were taken
}

}  // namespace
}  // namespace dw::test
