/*
 * Checks small value conversions, the Linux answers about the system, and calls into a real shared
 * library. A library call needs a signature registered under the function's name first; the call
 * then converts its text arguments to fit that signature. Registrations are shared by the whole
 * process, so the fixture clears them after each test.
 */
#include "shell/Conversions.h"

#include <gtest/gtest.h>

#include "shell/CallDllFunction.h"
#include "shell/SystemInfo.h"

namespace dw {
namespace {

TEST(Conversions, PointerToHexLongToWordWordToLong) {
  // Bytes come lowest first, in hex without leading zeros, so 0x01020A0B reads B, A, 2, 1.
  EXPECT_EQ(PointerToHex(0x01020A0B), "B A 2 1");
  EXPECT_EQ(PointerToHex(0), "0 0 0 0");
  EXPECT_EQ(PointerToHex(0xFF00F010), "10 F0 0 FF");
  struct Word { int32_t value; int16_t word; };
  // Values from 32768 up wrap by 65536: 40000 - 65536 = -25536. WordToLong adds it back, so a row
  // must hold in both directions.
  const Word words[] = {{0, 0}, {1, 1}, {32767, 32767}, {32768, -32768}, {65535, -1}, {40000, -25536}};
  for (const auto& w : words) {
    EXPECT_EQ(LongToWord(w.value), w.word) << w.value;
    EXPECT_EQ(WordToLong(w.word), w.value) << w.word;
  }
}

TEST(Conversions, AppendToArrayStartsAnEmptyListWithTheValue) {
  std::vector<std::string> list;
  AppendToArray(list, std::string("a"));
  AppendToArray(list, std::string("b"));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(SystemInfo, LinuxAnswers) {
  EXPECT_TRUE(IsWinNT());
  EXPECT_FALSE(IsVista());
  EXPECT_EQ(GetSystemDir(), "");
}

class CallDllFunctionTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearDllFunctions(); }
  const std::string library = std::string(DW_BINARY_DIR) + "/libdwtest_outside.so";
};

TEST_F(CallDllFunctionTest, OnlyRegisteredFunctionsOfFoundLibrariesAreCalled) {
  RegisterDllFunction("add", TypedDllFunction<int32_t(int32_t, int32_t)>());
  RegisterDllFunction("missing_symbol", TypedDllFunction<int32_t(int32_t)>());
  struct Case { std::string library, function; std::vector<std::string> args; int32_t want; };
  const Case cases[] = {
      {library, "add", {"2", "3"}, 5},
      {library, "add", {"2.5", "-7"}, -5},   // rounded halves to even
      {library, "add", {"abc", "4"}, 4},     // a text where a number is expected counts 0
      {library, "add", {"1"}, 1},            // a missing argument counts 0
      {library, "unregistered", {}, 0},      // exists in the library, but has no signature
      {library, "missing_symbol", {"1"}, 0},
      {"/nonexistent/libradio.so", "add", {"2", "3"}, 0},
      {"", "add", {"2", "3"}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CallDllFunction(c.library, c.function, c.args), c.want) << c.library << " " << c.function;
}

TEST_F(CallDllFunctionTest, TextsAndNumbersPassInListOrder) {
  RegisterDllFunction("lengths", TypedDllFunction<int32_t(const char*, int32_t, const char*)>());
  // The parts of the sum show which argument went where: length 3 counts hundreds, 5 counts tens,
  // and "12" passes as a text of length 2. Swapping the two texts would give 253.
  EXPECT_EQ(CallDllFunction(library, "lengths", {"abc", "5", "12"}), 300 + 50 + 2);
}

}  // namespace
}  // namespace dw
