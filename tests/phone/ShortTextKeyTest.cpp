// The short keys the list fills look dates and numbers up by: two texts
// share a key exactly when they are the same text, whatever their length.
#include "phone/ShortTextKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw::test {
namespace {

// Every text of 0 to 18 bytes cut from one run of letters, and each of
// them with one byte changed, at every place in turn.
std::vector<std::string> ShortKeyTexts() {
  const std::string letters = "abcdefghijklmnopqr";
  std::vector<std::string> texts;
  for (size_t n = 0; n <= letters.size(); ++n) {
    texts.push_back(letters.substr(0, n));
    for (size_t at = 0; at < n; ++at) {
      std::string changed = letters.substr(0, n);
      changed[at] = static_cast<char>(0xE9);  // also a byte with its high bit set
      texts.push_back(changed);
    }
  }
  texts.push_back(std::string(3, '\0'));  // zero bytes are text too
  texts.push_back(std::string(2, '\0'));
  return texts;
}

TEST(ShortTextKeyTest, TwoTextsShareAKeyExactlyWhenTheyAreTheSame) {
  const std::vector<std::string> texts = ShortKeyTexts();
  for (const std::string& a : texts) {
    const ShortTextKey key = ShortTextKey::Of(a);
    EXPECT_EQ(key.Fits(), a.size() <= ShortTextKey::kMostBytes) << a;
    if (!key.Fits()) continue;
    for (const std::string& b : texts) {
      if (b.size() > ShortTextKey::kMostBytes) continue;
      ASSERT_EQ(key == ShortTextKey::Of(b), a == b) << "'" << a << "' and '" << b << "'";
      if (a == b) ASSERT_EQ(key.Hash(), ShortTextKey::Of(b).Hash());
    }
  }
}

}  // namespace
}  // namespace dw::test
