// The character set a screen's fonts get from the user's language at its
// first show: the locale read from the environment (it need not be
// generated here) or named by the `locale` setting, and English locales,
// unknown ones and `disableinternat` leaving everything as the skin gave it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "draw/LocaleCharset.h"
#include "draw/ScrollLabel.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/text/LocaleInfo.h"
#include "platform/forms/TextBox.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "support/ScopedEnv.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

// Gives the tests a fresh screen per call, because the character set is chosen at a screen's first
// show and a screen already shown would not pick up the next case's settings.
class LocaleCharsetTest : public ScreenTest {
 protected:
  // A new screen with a plain and a scrolling label, shown for the first time.
  SkinForm& ShowScreen() {
    handle = NewScreen();
    Size(800, 480, 800, 480);
    screen().Tag = "test.skin";
    std::string plain = R"(L,0,0,100,20,0,0,0,10,"Arial","time","left")";
    std::string scrolling = R"(L,0,30,100,20,0,0,0,10,"Arial","=Hi","scroll-left")";
    screen().Addlbl(plain);
    screen().Addlbl(scrolling);
    screen().ShowForm();
    return screen();
  }
};

TEST_F(LocaleCharsetTest, EveryFontAndTheListsAndScrollingLabelsTakeTheLanguagesCharacterSet) {
  struct Case {
    const char* what;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    int32_t locale;
    bool disableinternat;
    std::optional<int> charset;  // nothing: every font as the skin gave it
  };
  // The variables are consulted in the order LC_ALL, LC_CTYPE, LANG, and the first one that is set
  // decides, even when it names English and a later one does not. A nonzero locale setting is
  // taken as a code page: 1253 gives 161, while 1049, a locale number, is no code page and gives
  // the default set 1.
  const Case cases[] = {
      {"Russian from LC_CTYPE", nullptr, "ru_RU.UTF-8", "C.UTF-8", 0, false, 204},
      {"Japanese from LANG", nullptr, nullptr, "ja_JP.UTF-8", 0, false, 128},
      {"Polish", nullptr, "pl_PL", nullptr, 0, false, 238},
      {"Arabic of any country", nullptr, nullptr, "ar_EG.UTF-8", 0, false, 178},
      {"British English", nullptr, "en_GB.UTF-8", nullptr, 0, false, std::nullopt},
      {"C", nullptr, nullptr, "C", 0, false, std::nullopt},
      {"no locale set at all", nullptr, nullptr, nullptr, 0, false, std::nullopt},
      {"a locale not known here", nullptr, "xx_YY.UTF-8", nullptr, 0, false, std::nullopt},
      {"LC_ALL comes first", "en_GB.UTF-8", "ru_RU.UTF-8", nullptr, 0, false, std::nullopt},
      {"a code page named by the setting, on an English system", nullptr, "en_US.UTF-8", nullptr, 1253, false, 161},
      {"a setting that is no code page", nullptr, "en_US.UTF-8", nullptr, 1049, false, 1},
      {"disableinternat", nullptr, "ru_RU.UTF-8", nullptr, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three variables are set or removed for each case, so the language of the machine running
    // the test cannot leak in. They must be in place before ShowScreen.
    ScopedEnv all("LC_ALL", c.lcAll), ctype("LC_CTYPE", c.lcCtype), lang("LANG", c.lang);
    app().shell.locale = c.locale;
    app().shell.disableinternat = c.disableinternat;
    SkinForm& s = ShowScreen();
    // Where nothing is to change, the fonts keep the 0 they have without a language.
    const int want = c.charset.value_or(0);
    // Taking a character set also empties the name of the window's font, whereas a font left alone
    // stays Arial.
    EXPECT_EQ(s.Window().Font.name, c.charset ? "" : "Arial");
    EXPECT_EQ(s.Window().Font.charset, want);
    auto* plain = dynamic_cast<platform::Label*>(s.ScrLbl(1)->View);
    // Fatal, since the lines below go through the pointer.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Font().charset, want);
    EXPECT_EQ(plain->Font().name, "Arial");  // only the screen's own font loses its name
    EXPECT_EQ(s.txt.at(0)->Font().charset, want);
    // Label numbers start at 1, so the scrolling label, added second, is number 2.
    ScrollLabel* scroller = s.ScrollLabels.at(2);
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->Font().charset, want);
    EXPECT_EQ(scroller->Charset, want);
    EXPECT_EQ(s.PL->Charset, want);
    EXPECT_EQ(s.DL->Charset, want);
    EXPECT_EQ(s.PB->Charset, want);
    EXPECT_EQ(s.CL->Charset, 0);  // the custom list keeps its own
  }
}

TEST(LocaleCharset, CodePagesMapToCharacterSetsAndUnknownOnesToTheDefault) {
  const std::pair<int32_t, int> table[] = {{874, 222},  {932, 128},  {936, 134},  {949, 129},  {950, 136},
                                           {1250, 238}, {1251, 204}, {1252, 0},   {1253, 161}, {1254, 162},
                                           {1255, 177}, {1256, 178}, {1257, 186}, {1049, 1},   {0, 1},
                                           {-1252, 1}};
  for (auto [codePage, charset] : table) {
    platform::FontSpec font;
    // A value that is not in the table, so that a call which leaves the font untouched fails even
    // where the default set 1 is expected.
    font.charset = 99;
    SetFontCharset(font, codePage);
    EXPECT_EQ(font.charset, charset) << codePage;
  }
}

TEST(LocaleCharset, AnsiCodePagesOfLocalesAndTextCutAtNul) {
  EXPECT_EQ(GetAnsiCodePage(1049), 1251);
  EXPECT_EQ(GetAnsiCodePage(1041), 932);
  EXPECT_EQ(GetAnsiCodePage(2057), 1252);
  EXPECT_EQ(GetAnsiCodePage(1063), 1257);
  EXPECT_EQ(GetAnsiCodePage(12345), std::nullopt);
  // The length is passed because a string built from the bare literal would already end at the
  // first NUL and leave nothing to cut.
  EXPECT_EQ(CharSetTrimAtNul(std::string("1251\0\0\0", 7)), "1251");
  EXPECT_EQ(CharSetTrimAtNul("no nul"), "no nul");
  EXPECT_EQ(CharSetTrimAtNul(std::string("\0x", 2)), "");
  const std::string text = platform::GetLocaleAnsiCodePageText(1032);
  // The text comes with its NUL padding, 16 characters for a four-digit code page, which is why
  // callers have to trim it before reading the number.
  EXPECT_EQ(text.size(), 16u);
  EXPECT_EQ(CharSetTrimAtNul(text), "1253");
}

// The encoding after the dot and the modifier after the @ do not affect the result. Arabic gives
// 1025 for Morocco as for Saudi Arabia, but English needs a known country: en_PH has its own
// number and en_XX has none. C, POSIX and an empty name count as US English, while a language
// without a country gives nothing.
TEST(LocaleInfo, LocaleNamesMapToWindowsLocaleNumbers) {
  const std::pair<const char*, std::optional<uint32_t>> table[] = {
      {"ru_RU.UTF-8", 1049}, {"ru_RU", 1049},         {"el_GR.ISO-8859-7", 1032}, {"tr_TR.UTF-8", 1055},
      {"he_IL.UTF-8", 1037}, {"ar_SA.UTF-8", 1025},   {"ar_MA", 1025},            {"zh_CN.GB2312", 2052},
      {"zh_TW.UTF-8", 1028}, {"ko_KR.EUC-KR", 1042},  {"th_TH.UTF-8", 1054},      {"lt_LT.UTF-8", 1063},
      {"de_DE@euro", 1031},  {"en_US.UTF-8", 1033},   {"en_PH.UTF-8", 13321},     {"C", 1033},
      {"C.UTF-8", 1033},     {"POSIX", 1033},         {"", 1033},                 {"xx_YY", std::nullopt},
      {"ru", std::nullopt},  {"en_XX", std::nullopt},
  };
  for (auto [name, number] : table) EXPECT_EQ(platform::LocaleNumber(name), number) << name;
}

}  // namespace
}  // namespace dw::test
