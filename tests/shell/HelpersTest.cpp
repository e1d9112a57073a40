/*
 * Checks the small helpers for text lines, paths, sorting, shuffling and times, mostly by running
 * tables of inputs against expected results. Tests that depend on program settings, such as the
 * drive map or the noformat switch, use a fixture built on the application state; the others work
 * directly on scratch files, vectors or plain values. The working folder belongs to the whole
 * process, so the fixture that changes it also puts it back. Large sorts and shuffles are judged
 * by their properties, right order and no string lost, rather than by one exact arrangement.
 */
#include "shell/Helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "shell/App.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw {
namespace {

TEST(ReadFileLine, LinesByNumberWithTheirEdgeCases) {
  test::TempDir dir;
  const std::string crlf = dir.Write("crlf.ini", "one\r\ntwo\r\nthree\r\n");
  const std::string cr = dir.Write("cr.ini", "one\rtwo\rthree");
  const std::string lf = dir.Write("lf.ini", "one\ntwo\nthree\n");
  const std::string empty = dir.Write("empty.ini", "");
  const std::string hidden = dir.Write(".resume.ini", "one\r\n");
  std::filesystem::create_directory(dir / "folder.ini");
  struct Case { std::string path; int n; const char* want; };
  const Case cases[] = {
      {crlf, 3, "three"}, {crlf, 4, "OVER"}, {crlf, 0, "three"}, {crlf, -1, ""}, {crlf, 1, "one"},
      {cr, 2, "two"},     {cr, 0, "three"},  {cr, 4, "OVER"},
      {lf, 3, "three"},   {lf, 4, "OVER"},   {lf, 0, "three"},
      {empty, 0, ""},     {empty, 1, "OVER"},
      {dir / "missing.ini", 1, "OVER"}, {dir / "missing.ini", 0, ""}, {dir / "missing.ini", -1, ""},
      {dir / "folder.ini", 1, "OVER"},  {dir / "folder.ini", 0, ""},  {dir / "folder.ini", -3, ""},
      {hidden, 1, "OVER"}, {hidden, 0, ""},
      {dir / "CRLF.INI", 2, "two"},  // the file's name matched without regard to case
      {"", 1, "OVER"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFileLine(c.path, c.n), c.want) << c.path << " n=" << c.n;
}

TEST(ReadFileLine, DecodesTheFileText) {
  test::TempDir dir;
  // The lone byte E9 is not valid UTF-8, so it has to be read in a one-byte set such as
  // Windows-1252, where it is é, and come back as the two bytes C3 A9.
  const std::string ansi = dir.Write("resume.ini", "Caf\xE9\r\n");
  EXPECT_EQ(ReadFileLine(ansi, 1), "Caf\xC3\xA9");
}

TEST(FolderOfPath, KeepsTheTrailingSlashAndTheRoot) {
  struct Case { const char* path; const char* want; };
  // A slash at the very end does not mark the cut: /music/ counts as an entry of the root and
  // gives /. A name without a slash has no folder and gives an empty text.
  const Case cases[] = {
      {"/music/a.mp3", "/music/"}, {"/music/", "/"},       {"/", "/"},
      {"/a.mp3", "/"},             {"a.mp3", ""},          {"", ""},
      {"music/a/b.mp3", "music/a/"}, {"//server/share/a.mp3", "//server/share/"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.want) << c.path;
}

class ChangeDirToTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    saved = std::filesystem::current_path();
    dir.Write("g/gapa", "");
    // Starting inside the scratch folder gives the bare name "gapa" a real file to hit, so a
    // change of folder caused by it would show.
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    // Later tests in the same process would otherwise start in this test's scratch folder.
    std::filesystem::current_path(saved);
    test::AppTest::TearDown();
  }
  static std::filesystem::path Here() { return std::filesystem::current_path(); }
  // The system reports the current folder with symbolic links resolved, so the expected path must
  // be resolved too before the two are compared.
  std::filesystem::path Real(const std::string& p) const { return std::filesystem::canonical(p); }

  std::filesystem::path saved;
  test::TempDir dir;
};

TEST_F(ChangeDirToTest, TheFilesFolderBecomesCurrent) {
  ChangeDirTo(dir / "g/gapa");
  EXPECT_EQ(Here(), Real(dir / "g"));
}

TEST_F(ChangeDirToTest, NamesWithoutAFolderOrMissingFoldersChangeNothing) {
  const auto start = Here();
  for (const char* p : {"gapa", "", "/no/such/folder/gapa", "Q:\\tools\\gapa.exe"}) {
    ChangeDirTo(p);
    EXPECT_EQ(Here(), start) << p;
  }
}

TEST_F(ChangeDirToTest, DriveLettersAndCaseFollowTheSystemRules) {
  app().shell.drivemap = "C=" + dir.Path();
  // Only g/gapa exists, not gapa.exe: the folder part alone decides, and its G must still be
  // matched to g on disk.
  ChangeDirTo("C:\\G\\gapa.exe");
  EXPECT_EQ(Here(), Real(dir / "g"));
  ChangeDirTo("/tool");  // a file in the root: the root becomes current
  EXPECT_EQ(Here(), std::filesystem::path("/"));
}

class ProperCaseTest : public test::AppTest {};

TEST_F(ProperCaseTest, OnlyABlankStartsAWord) {
  struct Case { const char* in; const char* want; };
  // An apostrophe or a slash does not start a word, and letters inside a word are lowered. The
  // literal with the stray byte is split because a hex escape swallows every hex digit after it,
  // and the B of BYTE is one.
  const Case cases[] = {
      {"\xC3\xA9lan vital", "\xC3\x89lan Vital"},  // é is one character, not two bytes
      {"o'neil", "O'neil"},
      {"ac/dc", "Ac/dc"},
      {"AC DC", "Ac Dc"},
      {"hELLO wORLD", "Hello World"},
      {"two  blanks", "Two  Blanks"},
      {" lead", " Lead"},
      {"\xD0\xBC\xD0\x98\xD0\xA0 \xCE\xB1\xCE\x92", "\xD0\x9C\xD0\xB8\xD1\x80 \xCE\x91\xCE\xB2"},  // мИР αΒ
      {"", ""},
      {"bad\xFF" "BYTE", "Bad\xFF" "byte"},  // a stray byte is kept as it is
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.want) << c.in;
}

TEST_F(ProperCaseTest, NoformatLeavesTheTextAlone) {
  app().shell.noformat = true;
  EXPECT_EQ(ProperCase("hELLO wORLD"), "hELLO wORLD");
}

// Equal neighbours pass, since only a strictly greater left one breaks the order. Starting at 1
// lets empty and one-element lists pass without computing size minus one, which would wrap at
// zero.
bool SortedIgnoringCase(const std::vector<std::string>& a) {
  for (size_t i = 1; i < a.size(); ++i)
    if (text::ICompare(a[i - 1], a[i]) > 0) return false;
  return true;
}

TEST(QuickSortStrings, IgnoresCaseOfWholeCharacters) {
  std::vector<std::string> a{"b", "A", "c"};
  QuickSortStrings(a);
  EXPECT_EQ(a, (std::vector<std::string>{"A", "b", "c"}));
  // Upper-case É and lower-case é differ in their second byte; folded they
  // are the same letter and the next letter decides.
  std::vector<std::string> accents{"\xC3\x89" "b", "\xC3\xA9" "a"};
  QuickSortStrings(accents);
  // Plain byte order would leave the list as it was, because 89 is below A9. With case folded the
  // first letters tie, and a comes before b.
  EXPECT_EQ(accents, (std::vector<std::string>{"\xC3\xA9" "a", "\xC3\x89" "b"}));
}

TEST(QuickSortStrings, KeyAfterLineFeed) {
  const std::vector<std::string> items{"DIRa\nb", "DIRz\na", "FIL\nC", "plain"};
  std::vector<std::string> a = items;
  // With true the text after the line feed is the key: a, b, C, so DIRz moves ahead of DIRa. The
  // entry without a line feed lands where its whole text would place it. With false the whole
  // strings are compared and DIRa leads.
  QuickSortStrings(a, true);
  EXPECT_EQ(a, (std::vector<std::string>{"DIRz\na", "DIRa\nb", "FIL\nC", "plain"}));
  a = items;
  QuickSortStrings(a, false);
  EXPECT_EQ(a, (std::vector<std::string>{"DIRa\nb", "DIRz\na", "FIL\nC", "plain"}));
}

TEST(QuickSortStrings, SortsOnlyTheGivenRange) {
  std::vector<std::string> a{"z", "d", "c", "b", "a"};
  // Both bounds are zero-based and inclusive: positions 1 to 3 hold d, c, b and become b, c, d,
  // while z and a outside them stay.
  QuickSortStrings(a, 1, 3);
  EXPECT_EQ(a, (std::vector<std::string>{"z", "b", "c", "d", "a"}));
  const std::vector<std::string> untouched{"z", "d", "c"};
  // A negative start, an end equal to the size and a start behind the end must each leave the list
  // untouched instead of being clipped to a valid range.
  for (auto [first, last] : {std::pair{-1, 2}, std::pair{0, 3}, std::pair{2, 1}}) {
    a = untouched;
    QuickSortStrings(a, first, last);
    EXPECT_EQ(a, untouched) << first << ".." << last;
  }
  std::vector<std::string> none;
  QuickSortStrings(none);
  EXPECT_TRUE(none.empty());
}

TEST(QuickSortStrings, HundredThousandStrings) {
  // The fixed seed makes a failure repeatable from run to run.
  std::mt19937 random(7);
  std::vector<std::string> a(100000);
  for (auto& s : a) {
    s.resize(1 + random() % 12);
    for (char& c : s) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
  }
  auto sortedCopy = a;
  QuickSortStrings(a);
  EXPECT_TRUE(SortedIgnoringCase(a));
  // Strings that differ only in case tie, so their order after the sort is not settled. Sorting
  // both copies bytewise gives one common order in which a lost or doubled string shows.
  std::sort(sortedCopy.begin(), sortedCopy.end());
  auto result = a;
  std::sort(result.begin(), result.end());
  EXPECT_EQ(result, sortedCopy);  // the same strings, only moved

  // Shapes that drive a naive partition sort deep: all equal, organ pipe.
  std::vector<std::string> equal(100000, "same");
  QuickSortStrings(equal);
  EXPECT_EQ(equal, std::vector<std::string>(100000, "same"));
  std::vector<std::string> pipe;
  // Adding 100000 gives every number six digits, so text order equals number order. The values
  // climb to 149999 and then fall back, each appearing twice.
  for (int i = 0; i < 50000; ++i) pipe.push_back(std::to_string(100000 + i));
  for (int i = 50000; i-- > 0;) pipe.push_back(std::to_string(100000 + i));
  QuickSortStrings(pipe);
  EXPECT_TRUE(SortedIgnoringCase(pipe));
}

// A generator that always gives its largest (or smallest) value.
template <uint32_t Value>
struct StuckGenerator {
  using result_type = uint32_t;
  // The announced span covers all 32-bit values although only one is ever returned, so Value is
  // the top or the bottom of what a caller must expect.
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }
  result_type operator()() { return Value; }
};

std::vector<std::string> Numbered(size_t n) {
  std::vector<std::string> a(n);
  for (size_t i = 0; i < n; ++i) a[i] = std::to_string(i);
  return a;
}

// The arguments are copies because both get sorted; comparing the sorted lists also catches a
// string that appears too often.
bool IsPermutationOf(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

TEST(ShuffleArray, StaysInsideTheArrayWhateverTheGenerator) {
  for (size_t n : {size_t{1}, size_t{2}, size_t{100000}}) {
    const auto original = Numbered(n);
    auto top = original;
    StuckGenerator<std::numeric_limits<uint32_t>::max()> highest;
    ShuffleArray(top, highest);
    EXPECT_TRUE(IsPermutationOf(top, original)) << n;
    // Always drawing the last position rotates the array right by one.
    if (n >= 2) {
      // Three entries 0 1 2 show the rotation: swapping the first with the last gives 2 1 0,
      // swapping the second with the last gives 2 0 1. The size check keeps n - 2 from wrapping
      // when n is 1.
      EXPECT_EQ(top.front(), original.back()) << n;
      EXPECT_EQ(top.back(), original[n - 2]) << n;
    }
    auto bottom = original;
    StuckGenerator<0> lowest;
    ShuffleArray(bottom, lowest);
    EXPECT_EQ(bottom, original) << n;  // always drawing itself keeps the order
  }
  std::vector<std::string> none;
  ShuffleArray(none);
  EXPECT_TRUE(none.empty());
}

TEST(ShuffleArray, TheProgramsGeneratorMixesTheEntries) {
  // No fixture resets the application state here, so the test does it itself, before for a known
  // start and afterwards for the tests that follow.
  ResetApp();
  const auto original = Numbered(1000);
  auto a = original;
  ShuffleArray(a);
  EXPECT_TRUE(IsPermutationOf(a, original));
  // An even shuffle of 1000 different entries gives back the original order with a chance of one
  // in 1000 factorial, which never matters in practice.
  EXPECT_NE(a, original);
  ResetApp();
}

// Arguments are the drawn value, the largest possible draw and the number of places. With draws 0
// to 99 and 10 places each place gets ten draws: 9 gives 0, 10 gives 1. At the 64-bit maximum both
// the span plus one and the product would overflow plain arithmetic, yet the answer must be the
// last place, 2.
TEST(ScaleDraw, SpreadsEvenlyAndNeverPastTheLast) {
  EXPECT_EQ(ScaleDraw(0, 99, 10), 0u);
  EXPECT_EQ(ScaleDraw(9, 99, 10), 0u);
  EXPECT_EQ(ScaleDraw(10, 99, 10), 1u);
  EXPECT_EQ(ScaleDraw(99, 99, 10), 9u);
  EXPECT_EQ(ScaleDraw(UINT64_MAX, UINT64_MAX, 3), 2u);
  EXPECT_EQ(ScaleDraw(500, 99, 10), 9u);  // a value past the span counts as the span
}

TEST(TimeToSeconds, HoursMinutesSecondsOrMinutesSeconds) {
  struct Case { const char* text; int32_t want; };
  // Fields go by position, not by colon. That is why 1:23 wants 63, not 83: the first two
  // characters give minute 1, and the seconds begin at the fourth character, which leaves only the
  // 3. Eight characters select the form with hours, so 01:02:03 is 3600 + 120 + 3.
  const Case cases[] = {
      {"01:02:03", 3723}, {"02:03", 123}, {"1:23", 63},  {"", 0},
      {"10:00", 600},     {"ab:cd", 0},   {" 1:02:03", 3723},
      {"00:0.5", 0},      {"00:1.5", 2},  {"00:2.5", 2},  // halves to even
      {"99999999999:00", 0},  // too large for 32 bits: nothing
      {"\xC3\xA9" "1:02:03", 123},  // 8 characters, not bytes: the hour is not a number
  };
  for (const auto& c : cases) EXPECT_EQ(TimeToSeconds(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace dw
