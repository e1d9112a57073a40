// The shipped skin's way back to the player: a browser left untouched for
// its idle time sends IDLE, which the skin's exec table turns into loading
// the audio player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command/ExecTable.h"
#include "screen/HeartbeatFixture.h"
#include "skin/SkinLoader.h"

namespace dw::test {
namespace {

class ShippedSkinIdleTest : public HeartbeatTest {};

TEST_F(ShippedSkinIdleTest, ABrowserUntouchedForAMinuteGoesBackToThePlayer) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(DW_SOURCE_DIR) / "skins" / "default";
  // The browser screen's idle line, as the skin file gives it.
  TempDir skin;
  fs::copy(shipped, skin.Path(), fs::copy_options::recursive);
  app().shell.skinpath = skin.Path();
  ScreenHandle browser = NewScreen();
  ASSERT_TRUE(LoadSkin(skin.Path(), "audio_browser.skin", *browser, false));
  ASSERT_EQ(browser->IDLESet, 60);
  // The exec table as the run command copies it into the config folder.
  fs::copy_file(shipped / "config" / "ExecTBL.INI", dir.Path() + "ExecTBL.INI");
  LoadExecTable("");

  Menu().IDLESet = browser->IDLESet;
  Seconds(59);
  EXPECT_EQ(ExecCount("\"IDLE\"", false), 0);
  EXPECT_EQ(LogStarting("Executing: load;audio_player.skin").size(), 0u);
  Seconds(1);
  EXPECT_EQ(ExecCount("\"IDLE\"", false), 1);
  EXPECT_EQ(LogStarting("Executing: load;audio_player.skin").size(), 1u);
}

}  // namespace
}  // namespace dw::test
