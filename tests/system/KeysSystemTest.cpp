// The real program, headless, driven by keys over the bus on a menu with two
// buttons: the arrow keys move the lit button in the composed frame, Enter
// runs the lit button's command and a command typed between double quotes
// runs, all through the default key table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr uint32_t kOffRgb = 0x285AC8;
constexpr uint32_t kOnRgb = 0xF0C828;

uint32_t Rgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

ProgramLauncher::Options KeysSkin() {
  ProgramLauncher::Options options;
  options.skin = DW_SOURCE_DIR "/tests/fixtures/keys";
  return options;
}

// dwsend's arguments for one key going down and, when it has one, its
// character.
std::vector<std::string> KeyInput(int key, int character = 0) {
  std::vector<std::string> args = {"--input", "keydown " + std::to_string(key)};
  if (character) args.insert(args.end(), {"--input", "keypress " + std::to_string(character)});
  args.insert(args.end(), {"--input", "keyup " + std::to_string(key)});
  return args;
}

// The button centres are (50, 40) and (150, 40).
bool Lit(ProgramLauncher& p, bool one, bool two) {
  auto frame = p.Frame();
  return frame && Rgb(*frame, 50, 40) == (one ? kOnRgb : kOffRgb) && Rgb(*frame, 150, 40) == (two ? kOnRgb : kOffRgb);
}

TEST(KeysSystem, ArrowsMoveTheLitButtonEnterRunsItAndATypedCommandRuns) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start(KeysSkin()));
  EXPECT_TRUE(Lit(p, false, false));

  ASSERT_EQ(p.Send(KeyInput(39)), 0);  // Right
  EXPECT_TRUE(Lit(p, true, false));
  ASSERT_EQ(p.Send(KeyInput(39)), 0);
  EXPECT_TRUE(Lit(p, false, true));
  ASSERT_EQ(p.Send(KeyInput(37)), 0);  // Left
  EXPECT_TRUE(Lit(p, true, false));

  ASSERT_EQ(p.Send(KeyInput(13, 13)), 0);  // Enter
  EXPECT_TRUE(p.WaitForLog("Executing: setvar;pressed;one"));
  EXPECT_TRUE(Lit(p, true, false));  // no pressed look

  // A double quote is Shift and the quote key (222); its character is 34.
  std::vector<std::string> typed;
  for (char c : std::string("\"mycmd\"")) {
    const bool quote = c == '"';
    std::vector<std::string> key = KeyInput(quote ? 222 : c - 'a' + 'A', c);
    if (quote) key[1] += " 1";
    typed.insert(typed.end(), key.begin(), key.end());
  }
  ASSERT_EQ(p.Send(typed), 0);
  EXPECT_TRUE(p.WaitForLog("Executing: mycmd"));
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
