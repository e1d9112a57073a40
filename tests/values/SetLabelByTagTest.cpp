// Values pushed into the current screen's label by its code: the last of
// two labels with the name, the remembered index, a stale index after a
// screen change, unknown names and unchanged captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "values/SetLabelByTag.h"

namespace dw::test {
namespace {

class SetLabelByTagTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen().Tag = "menu.skin";
    Labels(screen(), {"time", "RDSName>>x", "=Fixed", "rdsname", "number_home_rozed"});
    app().screen.Screens = {handle};
    app().screen.CurScreen = "menu.skin";
  }

  // Gives the screen one label control per code, numbered from 1.
  static void Labels(SkinForm& s, const std::vector<std::string>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) s.MakeLabelControl(static_cast<int>(i) + 1).Tag = codes[i];
  }
  std::vector<std::string> Captions(const SkinForm& s) {
    std::vector<std::string> out;
    for (int n = 1; n <= std::stoi(s.GetLabelCount()); ++n) out.push_back(s.GetCaption(n));
    return out;
  }
  LabelState& State() { return app().values.Labels; }
};

TEST_F(SetLabelByTagTest, OnlyTheLaterOfTwoLabelsIsSet) {
  SetLabelByTag("rdsname", "Radio One");
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "", "", "Radio One", ""}));
  EXPECT_EQ(State().LabelIndex, 4);
}

TEST_F(SetLabelByTagTest, ANameBeforeTheAlternativeMatchesInAnyCase) {
  screen().SetLabel(4, "other");
  SetLabelByTag("rdsname", "Radio Two");
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "Radio Two", "", "", ""}));
}

TEST_F(SetLabelByTagTest, ASecondCallUsesTheRememberedLabel) {
  SetLabelByTag("rdsname", "one");
  ASSERT_EQ(State().LabelSearches, 1u);
  // A later label now carries the name too: a new search would pick it.
  screen().SetLabel(5, "rdsname");
  SetLabelByTag("rdsname", "two");
  EXPECT_EQ(State().LabelSearches, 1u);
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "", "", "two", ""}));
}

TEST_F(SetLabelByTagTest, AStaleIndexFromAnotherScreenIsReplaced) {
  SetLabelByTag("rdsname", "on the menu");
  ASSERT_EQ(State().LabelIndex, 4);
  ScreenHandle radio = NewScreen();
  radio->Tag = "radio.skin";
  Labels(*radio, {"frequence", "rdsname", "=x", "rdstext"});
  app().screen.Screens.push_back(radio);
  app().screen.CurScreen = "radio.skin";

  SetLabelByTag("rdsname", "on the radio");
  EXPECT_EQ(State().LabelIndex, 2);
  EXPECT_EQ(State().LabelSearches, 2u);
  EXPECT_EQ(Captions(*radio), (std::vector<std::string>{"", "on the radio", "", ""}));
  EXPECT_EQ(screen().GetCaption(4), "on the menu");
  // Past the end of the new screen's labels the index is stale as well.
  State().LabelIndex = 40;
  SetLabelByTag("frequence", "101.1");
  EXPECT_EQ(radio->GetCaption(1), "101.1");
}

TEST_F(SetLabelByTagTest, AnUnknownNameChangesNothing) {
  SetLabelByTag("rdsname", "kept");
  SetLabelByTag("nosuchlabel", "lost");
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "", "", "kept", ""}));
  EXPECT_EQ(State().LabelIndex, 0);
  // Names are compared as given: callers pass them lower-cased.
  SetLabelByTag("RDSNAME", "lost");
  EXPECT_EQ(screen().GetCaption(4), "kept");
  SetLabelByTag("", "lost");
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "", "", "kept", ""}));
}

TEST_F(SetLabelByTagTest, AnEqualCaptionIsNotWrittenAgain) {
  platform::Label& view = screen().Window().Add<platform::Label>("lblStd", 4);
  screen().ScrLbl(4)->View = &view;
  SetLabelByTag("rdsname", "same");
  ASSERT_EQ(view.Caption(), "same");
  // The view shows something else now; an equal value leaves it alone, a
  // new one reaches it.
  view.SetCaption("drawn");
  SetLabelByTag("rdsname", "same");
  EXPECT_EQ(view.Caption(), "drawn");
  SetLabelByTag("rdsname", "new");
  EXPECT_EQ(view.Caption(), "new");
}

TEST_F(SetLabelByTagTest, WithoutACurrentScreenNothingHappens) {
  app().screen.CurScreen = "gone.skin";
  SetLabelByTag("rdsname", "x");
  app().screen.CurScreen.clear();
  SetLabelByTag("rdsname", "x");
  EXPECT_EQ(Captions(screen()), (std::vector<std::string>{"", "", "", "", ""}));
  EXPECT_EQ(State().LabelSearches, 0u);
}

}  // namespace
}  // namespace dw::test
