// Broken "F", "J", "M", "T", "R", "C", "V" and "X" lines: a skin full of
// them still loads and shows, and only the opacities refused are reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"

namespace dw::test {
namespace {

using ::testing::StartsWith;

constexpr const char* kBrokenSkinHeader = "DASHWRIGHT SKIN\r\nSKINNAME=Broken\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";

// The code, then n fields of text.
std::string Repeated(const std::string& code, int n, const std::string& field) {
  std::string line = code;
  for (int i = 0; i < n; ++i) line += "," + field;
  return line;
}

std::string BrokenLines() {
  const std::string digits(100000, '9');
  const std::string negative = "-" + digits;
  std::vector<std::string> lines;
  for (const char* code : {"F", "J", "M", "T", "R", "C", "V", "X", "TMR", "j", "t"}) {
    lines.push_back(code);
    lines.push_back(code + std::string(10000, ','));
    for (int n : {1, 4, 5, 12, 18, 22}) {
      lines.push_back(Repeated(code, n, digits));
      lines.push_back(Repeated(code, n, negative));
      lines.push_back(Repeated(code, n, "\"\""));
    }
  }
  lines.push_back("V,-5");
  lines.push_back("R,1,2,3,4,5,6,7,8,9,10,11,\"");         // a font field of one character
  lines.push_back("T,-5,-5,-9,-9" + Repeated("", 18, "\"x\""));  // a wheel of negative size
  lines.push_back("R,0,0,-40,-40,0,0,0,0,0,0,-12,\"Arial\"");
  lines.push_back("F,0,0,-1,-1,\"\"");
  std::string body;
  for (const std::string& l : lines) body += l + "\r\n";
  return body;
}

class ItemLinesBadInputTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    namespace fs = std::filesystem;
    fs::copy(fs::path(DW_SOURCE_DIR) / "tests" / "fixtures" / "menu", skin.Path(), fs::copy_options::recursive);
    app().shell.enableclipping = true;
    app().shell.fastmode = 0;
    app().command.PluginManager.LoadPlugin = [this](const std::string& name, const std::string&) {
      plugins.push_back(name);
    };
  }
  std::vector<std::string> plugins;
};

// What one screen of BrokenLines() reports, in order: each "V" line with a
// field that is no 32-bit number (empty, the huge numbers, the empty
// quotes), then the window refusing the negative opacity.
std::vector<std::string> RefusedOpacities() {
  const auto refused = [](const std::string& field) {
    return "WARNING! V: \"" + field + "\" is no opacity; the window is left as it was";
  };
  std::vector<std::string> lines = {refused("")};
  for (int n = 0; n < 6; ++n) {
    lines.push_back(refused(std::string(60, '9')));
    lines.push_back(refused("-" + std::string(59, '9')));
    lines.push_back(refused("\"\""));
  }
  lines.push_back("WARNING! SetWindowOpacity: -5 is no opacity; the window is left as it was");
  return lines;
}

TEST_F(ItemLinesBadInputTest, ASkinOfBrokenLinesLoadsShowsAndReportsOnlyTheRefusedOpacities) {
  const std::string body = BrokenLines();
  skin.Write("menu.skin", kBrokenSkinHeader + body);
  skin.Write("mappoint_gps_location.skin", kBrokenSkinHeader + body);
  ScreenHandle menu = NewScreen();
  app().screen.Screens = {menu};
  ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", *menu, false));
  menu->ShowForm();
  ScreenHandle gps = NewScreen();
  ASSERT_TRUE(LoadSkin(skin.Path(), "mappoint_gps_location.skin", *gps, false));
  gps->ShowForm();
  platform.Runtime().GetPresenter().PresentNow();

  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log[0], StartsWith("LoadSkin: "));
  std::vector<std::string> expected = RefusedOpacities();
  const std::vector<std::string> oneScreen = expected;
  expected.insert(expected.end(), oneScreen.begin(), oneScreen.end());
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()), expected);
  // One field after the letter names a plug-in, whatever it holds: the huge
  // number, the negative one and the empty quotes, on each screen.
  EXPECT_EQ(plugins.size(), 6u);
  EXPECT_EQ(menu->Tag, "menu.skin");
  EXPECT_EQ(gps->Tag, "mappoint_gps_location.skin");
}

}  // namespace
}  // namespace dw::test
