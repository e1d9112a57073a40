// "getfocus" through the dispatcher: the window of the screen that issued
// it is put in front, by the window services the program installs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "shell/AppWindows.h"

namespace dw::test {
namespace get_focus_word {

class GetFocusWordTest : public CommandTest {};

TEST_F(GetFocusWordTest, TheIssuingScreensWindowIsPutInFront) {
  ScreenHandle other = AddScreen("other.skin");
  std::vector<uint64_t> told;
  Hooks().SetForeground = [&](uint64_t window) { told.push_back(window); };
  Run("\"getfocus\"", other);
  Run("\"GetFocus\"", menu);
  EXPECT_EQ(told, (std::vector<uint64_t>{other->hWnd().id, menu->hWnd().id}));
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

TEST_F(GetFocusWordTest, TheScreenBecomesTheActiveForm) {
  appwindows::InstallAppWindowServices();
  ScreenHandle other = AddScreen("other.skin");
  other->Window().Show();
  menu->Window().Show();
  menu->Window().ZOrder();
  platform.Desktop().Activate(menu->Window().Handle());
  ASSERT_EQ(platform.Desktop().Active(), menu->Window().Handle());
  Run("\"getfocus\"", other);
  EXPECT_EQ(platform.Desktop().Active(), other->Window().Handle());
}

}  // namespace get_focus_word
}  // namespace dw::test
