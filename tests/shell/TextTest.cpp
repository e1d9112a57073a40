/*
 * Pins down the text helpers: splitting and reading lines, turning bytes into UTF-8, comparing
 * without ASCII case, and formatting quotes and numbers. The file tests write into a TempDir and
 * read back through ReadLines, which is expected to drop a leading mark, decode the bytes and
 * split the result. Non-ASCII values are spelled as bytes, so they do not depend on the encoding
 * of the source.
 */
#include "shell/Text.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace dw::text {
namespace {

// The fourth text mixes the line ends: "\r\n" counts as one, but "\n\r" as two, which yields the
// empty third line. A final line end adds no empty line after it.
TEST(SplitLines, EveryLineEndGivesTheSameLines) {
  const std::vector<std::string> want = {"one", "two", "", "four"};
  for (const char* t : {"one\ntwo\n\nfour\n", "one\rtwo\r\rfour", "one\r\ntwo\r\n\r\nfour\r\n",
                        "one\r\ntwo\n\rfour"})
    EXPECT_EQ(SplitLines(t), want) << t;
  EXPECT_EQ(SplitLines("no end"), std::vector<std::string>{"no end"});
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(ReadLines, LargeLinesNulBytesAndMissingFiles) {
  test::TempDir dir;
  std::string big(1 << 20, 'x');
  dir.Write("big.txt", big + "\r\nnext");
  auto lines = ReadLines(dir / "big.txt");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].size(), big.size());

  // The explicit length 5 keeps the bytes after the NUL, which the constructor from a plain
  // literal would cut off.
  dir.Write("nul.txt", std::string("a\0b\nc", 5));
  lines = ReadLines(dir / "nul.txt");
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[0], std::string("a\0b", 3));

  EXPECT_FALSE(ReadLines(dir / "missing.txt"));
  EXPECT_FALSE(ReadLines(dir.Path()));  // a folder is no text file
}

TEST(ReadLines, OneByteOrderMarkAtTheStartIsSkipped) {
  test::TempDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  struct Case { std::string bytes; std::vector<std::string> lines; };
  // A file holding just the mark must give an empty list, unlike a missing file, which gives no
  // value.
  const Case cases[] = {
      {bom + "key=1\r\nb", {"key=1", "b"}},
      {bom, {}},
      {bom + bom + "x", {bom + "x"}},                 // only the first is a mark
      {"a\n" + bom + "b", {"a", bom + "b"}},          // inside the file it is text
      {bom + "caf\xE9", {"caf\xC3\xA9"}},             // Windows-1252 after the mark
      {"\xEF\xBB", {"\xC3\xAF\xC2\xBB"}},            // a cut mark is text
  };
  for (const Case& c : cases) {
    dir.Write("f.txt", c.bytes);
    EXPECT_EQ(ReadLines(dir / "f.txt"), c.lines) << c.bytes;
  }
  dir.Write("f.txt", bom + "a");
  EXPECT_EQ(ReadBytes(dir / "f.txt"), "a");
}

TEST(DecodeBytes, Utf8StaysAndOtherBytesReadAsWindows1252) {
  EXPECT_EQ(DecodeBytes("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(DecodeBytes("caf\xE9"), "caf\xC3\xA9");           // é
  EXPECT_EQ(DecodeBytes("\x80 5"), "\xE2\x82\xAC 5");          // €
  EXPECT_EQ(DecodeBytes("\xC3"), "\xC3\x83");                   // truncated UTF-8 is 1252
  // The two bytes are converted one by one: C0 becomes C3 80 and AF becomes C2 AF.
  EXPECT_EQ(DecodeBytes("\xC0\xAF"), "\xC3\x80\xC2\xAF");       // overlong form is not UTF-8
}

TEST(CaseFolding, AsciiOnly) {
  EXPECT_TRUE(IEquals("PauseOnVoice", "pauseonvoice"));
  EXPECT_FALSE(IEquals("abc", "abcd"));
  EXPECT_LT(ICompare("Apple", "banana"), 0);
  EXPECT_GT(ICompare("b", "A"), 0);
  EXPECT_EQ(ToLower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // non-ASCII untouched
  // Only spaces go: the tab stops the trimming at the end.
  EXPECT_EQ(TrimSpaces("  a b\t "), "a b\t");
  EXPECT_EQ(CharCount("\xC3\xA9l"), 2u);
}

TEST(CaseFolding, StartsWithIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(IStartsWith("OSKtoCmd;x", "osktocmd"));
  EXPECT_TRUE(IStartsWith("IMG,1", "img"));
  EXPECT_TRUE(IStartsWith("rgb", "RGB"));            // the whole text is the prefix
  EXPECT_TRUE(IStartsWith("", ""));
  EXPECT_FALSE(IStartsWith("rg", "rgb"));            // shorter than the prefix
  EXPECT_FALSE(IStartsWith("xrgb", "rgb"));          // only at the start
  EXPECT_FALSE(IStartsWith("\xC3\x89t", "\xC3\xA9"));  // non-ASCII letters are not folded
}

TEST(QuotedAndDigits, QuotesWrapTheTextAsItIs) {
  EXPECT_EQ(Quoted("screen;main"), "\"screen;main\"");
  EXPECT_EQ(Quoted(""), "\"\"");
  EXPECT_EQ(Quoted("\"a\""), "\"\"a\"\"");
}

// The sign does not count as a digit, so -1 gives "-01". INT64_MIN is a case because its magnitude
// does not fit in int64_t, so plain negation would overflow.
TEST(QuotedAndDigits, AtLeastTwoDigitsWithTheSignInFront) {
  struct Case {
    int64_t n;
    const char* text;
  };
  for (const Case& c : {Case{0, "00"}, Case{5, "05"}, Case{10, "10"}, Case{123, "123"}, Case{-1, "-01"},
                        Case{-42, "-42"}, Case{INT64_MIN, "-9223372036854775808"}}) {
    EXPECT_EQ(AtLeastTwoDigits(c.n), c.text) << c.n;
  }
}

}  // namespace
}  // namespace dw::text
