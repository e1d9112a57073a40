// The real program, headless, on the shipped skin: the note tile of the More
// screen opens the keyboard, taps on its keys type, and "enter" keeps the text
// in the variable and shows that screen again; a keyboard opened by a
// command from the bus or by the start command writes its text to dw.ini.
// Every place tapped is read from the skin files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"
#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

const std::string kSkin = std::string(DW_SOURCE_DIR) + "/skins/default/";

bool Inside(const platform::Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

class KeyboardSystem : public ::testing::Test {
 protected:
  bool StartOnTheShippedSkin(const std::string& ini = "") {
    ProgramLauncher::Options options;
    options.skin = kSkin;
    options.ini = ini;
    return p.Start(options);
  }

  // A touch in the middle of an item of a skin file (the shipped skin is
  // shown at its design size).
  void Tap(const std::string& skinFile, const std::string& code) {
    ASSERT_TRUE(TapShippedItem(p, skinFile, code)) << code << " in " << skinFile;
  }

  // A screen's background: points of a coarse grid off its labels, which
  // change with the clock, and off its note tile, which is lit by the touch.
  std::vector<std::pair<int, int>> Background(const std::string& skinFile) {
    std::vector<platform::Rect> skip = ShippedSkinItems(skinFile, 'L');
    if (const auto note = ShippedSkinItem(skinFile, "B_NOTE")) skip.push_back(*note);
    std::vector<std::pair<int, int>> points;
    for (int y = 4; y < 480; y += 16)
      for (int x = 4; x < 800; x += 16) {
        bool off = true;
        for (const platform::Rect& r : skip) off = off && !Inside(r, x, y);
        if (off) points.emplace_back(x, y);
      }
    return points;
  }
  size_t SameAsScreen(const platform::Surface& frame) {
    size_t same = 0;
    for (const auto& [x, y] : background)
      if (frame.Pixel(x, y) == screen->Pixel(x, y)) ++same;
    return same;
  }
  // Remembers what the screen of skinFile shows now, once the frame shows it.
  void RememberTheScreen(const std::string& skinFile) {
    background = Background(skinFile);
    const std::string prefix = skinFile.substr(0, skinFile.find('.'));
    screen = p.FrameWhen([&](const platform::Surface& f) { return ShownShippedScreen(f) == prefix; });
    ASSERT_TRUE(screen.has_value());
    ASSERT_EQ(ShownShippedScreen(*screen), prefix);
  }
  bool KeyboardShown() {
    auto frame = p.FrameWhen([&](const platform::Surface& f) { return SameAsScreen(f) < background.size() / 2; });
    return frame && SameAsScreen(*frame) < background.size() / 2;
  }
  bool ScreenShownAgain() {
    auto frame = p.FrameWhen([&](const platform::Surface& f) { return SameAsScreen(f) == background.size(); });
    return frame && SameAsScreen(*frame) == background.size();
  }
  bool IniHolds(const std::string& line) {
    return WaitFor([&] { return p.dir.Read("dw.ini").find(line) != std::string::npos; }, std::chrono::seconds(20));
  }

  ProgramLauncher p;
  std::vector<std::pair<int, int>> background;
  std::optional<platform::Surface> screen;
};

// Typed characters only: "Command not executed: *" is the typing path's
// own report of each, masked.
bool OnlyTypedCharactersReported(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line != "Command not executed: *") return false;
  return true;
}

TEST_F(KeyboardSystem, TextsFromTheBusTypeOnTheNoteKeyboardAndEnterKeepsTheText) {
  ASSERT_TRUE(StartOnTheShippedSkin());
  RememberTheScreen("menu.skin");
  ASSERT_EQ(p.Send({"osktovar;note"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: osktovar;note")) << p.LogText();
  for (const char* text : {"h", "i", "enter"}) ASSERT_EQ(p.Send({text}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: enter")) << p.LogText();
  EXPECT_TRUE(ScreenShownAgain());

  // The variable holds what was typed: the keyboard opened by a command
  // takes it and writes it to dw.ini.
  ASSERT_EQ(p.Send({"osktoini;x||osktext;$note$||enter"}), 0);
  EXPECT_TRUE(IniHolds("x=hi\r\n")) << p.dir.Read("dw.ini");
  EXPECT_TRUE(ScreenShownAgain());
  EXPECT_TRUE(OnlyTypedCharactersReported(p.LogStarting("Command not executed"))) << p.LogText();
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// The keyboard opened over the More screen is shown above it and takes the taps.
TEST_F(KeyboardSystem, TheNoteTileTakesTappedKeysAndEnterShowsItsScreenAgain) {
  ASSERT_TRUE(StartOnTheShippedSkin());
  Tap("menu.skin", "B_MORE");
  RememberTheScreen("more.skin");
  Tap("more.skin", "B_NOTE");
  ASSERT_TRUE(p.WaitForLog("Executing: osktovar;note")) << p.LogText();
  ASSERT_TRUE(KeyboardShown());
  Tap("osk.skin", "K_H");
  Tap("osk.skin", "K_I");
  Tap("osk.skin", "B_ENTER");
  ASSERT_TRUE(p.WaitForLog("Executing: enter")) << p.LogText();
  EXPECT_TRUE(ScreenShownAgain());
  ASSERT_EQ(p.Send({"osktoini;x||osktext;$note$||enter"}), 0);
  EXPECT_TRUE(IniHolds("x=hi\r\n")) << p.dir.Read("dw.ini");
  EXPECT_EQ(p.Stop(), 0);
}

// The keyboard says what it asks for under its input box: the new list's
// name for "xmnewlist", the setting's name for a keyboard that writes one.
TEST_F(KeyboardSystem, TheKeyboardShowsWhatItAsksFor) {
  ASSERT_TRUE(StartOnTheShippedSkin());
  RememberTheScreen("menu.skin");
  const std::optional<platform::Rect> prompt = ShippedSkinItem("osk.skin", "L_PROMPT");
  ASSERT_TRUE(prompt);
  const auto written = [&](const platform::Surface& f) { return PixelsNear(f, *prompt, 0x8D97A5, 30) > 20; };
  for (const auto& [command, shown] : {std::pair<std::string, std::string>{"xmnewlist", "Name of the new list"},
                                       {"osktoini;musicpath", "musicpath"}}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(p.Send({command}), 0);
    ASSERT_TRUE(KeyboardShown()) << p.LogText();
    std::string answer;
    WaitFor(
        [&] {
          answer.clear();
          p.Send({"--as", "Probe", "--wait", "2", "request;Probe;oskprompt"}, &answer);
          return answer == "oskprompt||" + shown + "\n";
        },
        std::chrono::seconds(10));
    EXPECT_EQ(answer, "oskprompt||" + shown + "\n");
    const auto frame = p.FrameWhen(written);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(written(*frame)) << "no prompt under the input box";
    ASSERT_EQ(p.Send({"cancel"}), 0);
    EXPECT_TRUE(ScreenShownAgain());
  }
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(KeyboardSystem, TheStartCommandTypesOnTheNumberKeyboard) {
  ASSERT_TRUE(StartOnTheShippedSkin("startcommand=numosktoini;n||4||2||enter\r\n"));
  EXPECT_TRUE(IniHolds("n=42\r\n")) << p.dir.Read("dw.ini") << p.LogText();
  EXPECT_TRUE(OnlyTypedCharactersReported(p.LogStarting("Command not executed"))) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
