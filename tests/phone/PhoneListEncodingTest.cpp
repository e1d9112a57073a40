// Which byte strings are UTF-8: every kind of sequence, well formed or not,
// standing at each place of an eight-byte word of the text around it.
#include <gtest/gtest.h>

#include <string>

#include "phone/PhoneListEncoding.h"

namespace dw::test {
namespace {

TEST(PhoneListEncodingTest, Utf8IsKnownSequenceBySequenceWhereverItStands) {
  struct Utf8Case {
    const char* bytes;
    bool valid;
  };
  const Utf8Case cases[] = {
      {"\xC2\x80", true},          {"\xC3\xBC", true},         {"\xDF\xBF", true},
      {"\xE0\xA0\x80", true},      {"\xE4\xB8\xAD", true},     {"\xED\x9F\xBF", true},
      {"\xEE\x80\x80", true},      {"\xF0\x90\x80\x80", true}, {"\xF4\x8F\xBF\xBF", true},
      {"\xC0\x80", false},         {"\xC1\xBF", false},        {"\xC2", false},
      {"\xC2\x41", false},         {"\xDF\xC0", false},        {"\xC3\xBC\xBC", false},
      {"\x80", false},             {"\xBF", false},            {"\xE0\x9F\xBF", false},
      {"\xE4\xB8", false},         {"\xED\xA0\x80", false},    {"\xED\xBF\xBF", false},
      {"\xF0\x8F\xBF\xBF", false}, {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false},
      {"\xF8\x88\x80\x80\x80", false}, {"\xFF", false},
  };
  for (const Utf8Case& c : cases) {
    for (size_t before = 0; before <= 9; ++before) {
      for (const char* after : {"", "x", "abcdefgh12"}) {
        const std::string text = std::string(before, 'a') + c.bytes + after;
        EXPECT_EQ(IsValidUtf8(text), c.valid) << before << " + " << testing::PrintToString(std::string(c.bytes));
        // The sequence cut off by the end of the text is never whole.
        if (c.valid && std::string(c.bytes).size() > 1 && *after == '\0') {
          const std::string cut = text.substr(0, text.size() - 1);
          EXPECT_FALSE(IsValidUtf8(cut)) << before << " cut";
        }
      }
    }
  }
  EXPECT_TRUE(IsValidUtf8(""));
}

}  // namespace
}  // namespace dw::test
