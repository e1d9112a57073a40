// The real program, headless, on the shipped skin: the note tile of the More
// screen opens the keyboard, taps on its keys type, and "enter" keeps the text
// in the variable and shows that screen again; a keyboard opened by a
// command from the bus or by the start command writes its text to dw.ini.
// Every place tapped is read from the skin files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
  for (const auto& asked : {std::pair<std::string, std::string>{"xmnewlist", "Name of the new list"},
                            {"osktoini;musicpath", "musicpath"}}) {
    const std::string& command = asked.first;
    const std::string& shown = asked.second;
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

// The left edge of the caret in the text box's rectangle: the first column
// holding a run of the text colour taller than any glyph (most of the box's
// height); none when no caret is drawn.
std::optional<int> CaretColumn(const platform::Surface& f, const platform::Rect& box) {
  constexpr uint32_t kTextRgb = 0xE6EAF0;  // the boxes' text colour, 230 234 240
  for (int x = box.x; x < box.x + box.w; ++x) {
    int run = 0, longest = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
      run = (f.Pixel(x, y) & 0xFFFFFFu) == kTextRgb ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest * 10 >= box.h * 6) return x;
  }
  return std::nullopt;
}

struct CaretCase {
  const char* skinFile;
  const char* opening;  // the command that opens the keyboard
};

class KeyboardCaretSystem : public KeyboardSystem, public ::testing::WithParamInterface<CaretCase> {};

// The keyboard's box shows where the next character goes: the caret starts
// at the left of the empty box, follows what is typed, and the arrow keys
// move it within the text and back.
TEST_P(KeyboardCaretSystem, TheCaretShowsWhereTheNextCharacterGoes) {
  const CaretCase& c = GetParam();
  const std::optional<platform::Rect> box = ShippedSkinItem(c.skinFile, "T_INPUT");
  ASSERT_TRUE(box);
  ASSERT_TRUE(StartOnTheShippedSkin());
  ASSERT_EQ(p.Send({c.opening}), 0);
  ASSERT_TRUE(p.WaitForLog(std::string("Executing: ") + c.opening)) << p.LogText();
  // Where the caret is once the frame shows it where `at` holds.
  auto caretWhen = [&](const std::function<bool(int)>& at) -> std::optional<int> {
    const auto frame = p.FrameWhen([&](const platform::Surface& f) {
      const auto x = CaretColumn(f, *box);
      return x && at(*x);
    });
    if (!frame) return std::nullopt;
    return CaretColumn(*frame, *box);
  };
  const std::optional<int> empty = caretWhen([&](int x) { return x < box->x + 8; });
  ASSERT_TRUE(empty) << "no caret in the empty box";
  EXPECT_LT(*empty, box->x + 8);
  Tap(c.skinFile, "K_1");
  Tap(c.skinFile, "K_2");
  const std::optional<int> end = caretWhen([&](int x) { return x > *empty + 20; });
  ASSERT_TRUE(end);
  EXPECT_GT(*end, *empty + 20) << "the caret did not follow two typed digits";
  Tap(c.skinFile, "B_LEFT");
  const std::optional<int> between = caretWhen([&](int x) { return x > *empty && x < *end; });
  ASSERT_TRUE(between);
  EXPECT_TRUE(*between > *empty && *between < *end) << *between << " after left";
  Tap(c.skinFile, "B_RIGHT");
  const std::optional<int> back = caretWhen([&](int x) { return x == *end; });
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *end) << "after right";
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keyboards, KeyboardCaretSystem,
                         ::testing::Values(CaretCase{"osk.skin", "osktovar;note"},
                                           CaretCase{"numosk.skin", "numosktovar;n"}),
                         [](const ::testing::TestParamInfo<CaretCase>& info) {
                           return std::string(info.param.skinFile).substr(0, std::string(info.param.skinFile).find('.'));
                         });

}  // namespace
}  // namespace dw::test
