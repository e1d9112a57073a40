// A label's text is cut at 64 KiB with one warning: no screen shows more,
// and every layout and compose would otherwise walk all of it.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Label.h"
#include "screen/LabelControl.h"
#include "skin/SkinFixture.h"

namespace dw::test {
namespace {

class LabelTextLimitTest : public SkinTest {};

TEST_F(LabelTextLimitTest, ALongTextIsCutOnACharacterBoundaryWithOneWarning) {
  LabelControl label;
  // "é" is two bytes: cutting at 65536 would split the one that starts at
  // byte 65535.
  const std::string longText = std::string(65535, 'a') + "\xC3\xA9" + std::string(100, 'b');
  label.SetCaption(longText);
  EXPECT_EQ(label.Caption, std::string(65535, 'a'));
  label.SetCaption(longText);  // the same text again says nothing more
  EXPECT_EQ(LogStarting("WARNING! "),
            std::vector<std::string>{"WARNING! Label text of 65637 bytes cut to 65535"});
  label.SetCaption(std::string(LabelControl::kMostCaptionBytes, 'c'));  // exactly the most: kept whole
  EXPECT_EQ(label.Caption.size(), LabelControl::kMostCaptionBytes);
  EXPECT_EQ(LogStarting("WARNING! ").size(), 1u);
}

TEST_F(LabelTextLimitTest, AHugeFixedTextReachesItsControlCut) {
  screen().Tag = "test.skin";
  std::string line = "L,0,0,100,20,0,0,0,10,\"Arial\",\"=" + std::string(10'000'000, 'x') + "\",\"left\"";
  screen().Addlbl(line);
  screen().ShowForm();
  auto* view = dynamic_cast<platform::Label*>(screen().ScrLbl(1)->View);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption().size(), LabelControl::kMostCaptionBytes);
  EXPECT_EQ(LogStarting("WARNING! Label text of 10000000 bytes").size(), 1u);
}

}  // namespace
}  // namespace dw::test
