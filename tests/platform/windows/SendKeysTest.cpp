// The send-keys notation as skins write it: characters, named keys in
// braces, Shift/Ctrl/Alt prefixes and groups, braced literals, repeats, and
// what is skipped (with a reason) instead of typed wrongly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/SendKeys.h"

namespace dw::platform {
namespace {

// A character stroke keeps virtualKey at 0, which is how the round-trip test at the end tells
// typed text from a named key.
KeyStroke Ch(char32_t c, int mods = 0) { return {0, static_cast<std::uint32_t>(c), mods}; }
KeyStroke Vk(int vk, int mods = 0) { return {vk, 0, mods}; }

// A row that leaves problems out expects 0, so it also checks that the text was parsed without a
// complaint.
struct KeysCase {
  const char* name;
  std::string text;
  std::vector<KeyStroke> strokes;
  std::size_t problems = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeysCase. A failing row is then printed by its name instead of as raw bytes.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class SendKeysParse : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SendKeysParse, GivesTheseStrokes) {
  const ParsedKeys parsed = ParseSendKeys(GetParam().text);
  EXPECT_EQ(parsed.strokes, GetParam().strokes);
  // Only the number of problems is compared here; the wording is checked by
  // TheProblemNamesTheUnknownKey.
  EXPECT_EQ(parsed.problems.size(), GetParam().problems);
}

// Named keys are expected as decimal Windows virtual-key codes: F1 is 112, so F12 is 112 + 11 =
// 123 and F16 is 127. A part that is skipped costs one problem and the text around it is still
// typed, so "{ab" loses just its brace and gives a and b. The lambda turns the row name into the
// test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Notation, SendKeysParse,
    ::testing::Values(
        KeysCase{"PlainText", "a;b\"", {Ch('a'), Ch(';'), Ch('b'), Ch('"')}},
        KeysCase{"EditingKeys", "{BS}{DEL}{LEFT}{RIGHT}", {Vk(8), Vk(46), Vk(37), Vk(39)}},
        KeysCase{"NamesInAnyCase",
                 "{up}{Down}{PGUP}{pgdn}{esc}{Enter}{TAB}",
                 {Vk(38), Vk(40), Vk(33), Vk(34), Vk(27), Vk(13), Vk(9)}},
        KeysCase{"FunctionKeys", "{F1}{f12}{F16}", {Vk(112), Vk(123), Vk(127)}},
        KeysCase{"TildeIsEnter", "x~", {Ch('x'), Vk(13)}},
        KeysCase{"ShiftCtrlAltPrefixes", "+a^c%{F4}", {Ch('a', kSendShift), Ch('c', kSendCtrl), Vk(115, kSendAlt)}},
        KeysCase{"PrefixesAddUp", "+^{END}", {Vk(35, kSendShift | kSendCtrl)}},
        KeysCase{"PrefixHoldsOneKeyOnly", "+ab", {Ch('a', kSendShift), Ch('b')}},
        KeysCase{"GroupHoldsAll", "+(ab)c", {Ch('a', kSendShift), Ch('b', kSendShift), Ch('c')}},
        KeysCase{"BracedLiterals",
                 "{+}{^}{%}{~}{(}{)}{{}{}}",
                 {Ch('+'), Ch('^'), Ch('%'), Ch('~'), Ch('('), Ch(')'), Ch('{'), Ch('}')}},
        KeysCase{"Repeat", "{LEFT 3}{x 2}", {Vk(37), Vk(37), Vk(37), Ch('x'), Ch('x')}},
        KeysCase{"RepeatZeroTypesNothing", "{a 0}b", {Ch('b')}}, KeysCase{"Utf8Character", "\xc3\xa9", {Ch(0xE9)}},
        KeysCase{"BrokenUtf8ByteStandsForItself", "\xc3x", {Ch(0xC3), Ch('x')}},
        KeysCase{"UnknownNameSkipped", "a{NOSUCHKEY}b", {Ch('a'), Ch('b')}, 1},
        KeysCase{"UnknownNameDropsItsPrefix", "+{NOSUCHKEY}b", {Ch('b')}, 1}, KeysCase{"OpenBraceAlone", "{", {}, 1},
        KeysCase{"UnclosedBraceThenText", "{ab", {Ch('a'), Ch('b')}, 1}, KeysCase{"EmptyBraces", "{}x", {Ch('x')}, 1},
        KeysCase{"StrayCloseParen", "a)b", {Ch('a'), Ch('b')}, 1}, KeysCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<KeysCase>& i) { return std::string(i.param.name); });

// A count above the bound is lowered to kSendKeysMaxRepeat; the stroke is neither dropped nor
// typed a million times.
TEST(SendKeys, AHugeRepeatIsCut) {
  const ParsedKeys parsed = ParseSendKeys("{a 1000000}");
  EXPECT_EQ(parsed.strokes.size(), static_cast<std::size_t>(kSendKeysMaxRepeat));
}

TEST(SendKeys, TheProblemNamesTheUnknownKey) {
  const ParsedKeys parsed = ParseSendKeys("{Frobnicate}");
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0], "unknown key {Frobnicate}");
}

// The text holds the notation's own signs, so it comes back unchanged only if LiteralSendKeys
// escapes them and ParseSendKeys undoes exactly that.
TEST(SendKeys, LiteralTextTypesItselfBack) {
  const std::string text = "1+1=2 ^%~(){}[] ok";
  std::string typed;
  // Binding the loop to the strokes member keeps the returned ParsedKeys alive until the loop
  // ends.
  for (const KeyStroke& k : ParseSendKeys(LiteralSendKeys(text)).strokes) {
    ASSERT_EQ(k.virtualKey, 0);
    ASSERT_EQ(k.modifiers, 0);
    // The text is plain ASCII, so narrowing the code point to char loses nothing.
    typed += static_cast<char>(k.character);
  }
  EXPECT_EQ(typed, text);
}

}  // namespace
}  // namespace dw::platform
