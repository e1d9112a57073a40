// The browser remote's tables: the keys each operation types for each
// browser type, the window each type is found by, and the addresses that are
// never handed to the browser.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "extensions/BrowserRemote.h"
#include "platform/loop/ChildTable.h"
#include "shell/App.h"
#include "shell/ProgramStarts.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

// Each row is checked against browser types 0, 1 and 2 in turn. Only Favorites and AddFavorite
// differ between the types. Type 2 has no keys for these two, and the answer is then an empty
// text.
TEST(BrowserKeys, EachOperationTypesItsKeysForEachBrowserType) {
  struct Case {
    BrowserKey key;
    const char* firefox;
    const char* explorer;
    const char* other;
  };
  const Case cases[] = {
      {BrowserKey::ScrollDown, "{DOWN}", "{DOWN}", "{DOWN}"},
      {BrowserKey::ScrollUp, "{UP}", "{UP}", "{UP}"},
      {BrowserKey::PageDown, "{PGDN}", "{PGDN}", "{PGDN}"},
      {BrowserKey::PageUp, "{PGUP}", "{PGUP}", "{PGUP}"},
      {BrowserKey::History, "^h", "^h", "^h"},
      {BrowserKey::Favorites, "^b", "^i", ""},
      {BrowserKey::AddFavorite, "^d", "%a{ENTER}", ""},
      {BrowserKey::Back, "%{LEFT}", "%{LEFT}", "%{LEFT}"},
      {BrowserKey::Forward, "%{RIGHT}", "%{RIGHT}", "%{RIGHT}"},
      {BrowserKey::Home, "%{HOME}", "%{HOME}", "%{HOME}"},
      {BrowserKey::Stop, "{ESC}", "{ESC}", "{ESC}"},
      {BrowserKey::ZoomIn, "^=", "^=", "^="},
      {BrowserKey::ZoomOut, "^{-}", "^{-}", "^{-}"},
      {BrowserKey::ZoomReset, "^0", "^0", "^0"},
  };
  for (const Case& c : cases) {
    // A failing row is reported by the number of its enum value, since the three checks below
    // would otherwise not say which key they were on.
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(BrowserKeyText(c.key, 0), c.firefox);
    EXPECT_EQ(BrowserKeyText(c.key, 1), c.explorer);
    EXPECT_EQ(BrowserKeyText(c.key, 2), c.other);
  }
}

// The second argument is the set spec, and an empty one means none is set.
TEST(BrowserWindowName, TheTypesOwnUnlessASpecIsSet) {
  EXPECT_EQ(BrowserWindowNameFor(0, ""), std::optional<std::string>("!firefox!Mozilla Firefox"));
  EXPECT_EQ(BrowserWindowNameFor(1, ""), std::optional<std::string>("!IEFrame!Internet Explorer"));
  // Type 2 has no window name of its own, so without a spec the answer is no value at all, which a
  // caller can tell apart from an empty name.
  EXPECT_EQ(BrowserWindowNameFor(2, ""), std::nullopt);
  EXPECT_EQ(BrowserWindowNameFor(2, "!chromium!Chromium"), std::optional<std::string>("!chromium!Chromium"));
  // A spec wins over the type's own name too and comes back unchanged, even without the
  // "!class!title" form.
  EXPECT_EQ(BrowserWindowNameFor(0, "Web Kiosk"), std::optional<std::string>("Web Kiosk"));
}

TEST(BrowserAddresses, OptionsScriptsAndOtherSchemesAreRefused) {
  // The answer is the reason for refusing, empty when the address may pass. A leading dash is
  // enough to refuse, schemes are compared without regard to case, and a tab or line break refuses
  // even an http address.
  for (const char* refused : {"-profile /tmp/p", "--new-instance", "javascript:alert(1)", "JavaScript:x",
                              "data:text/html,<b>x</b>", "a\tb", "http://a\nb", "ftp://x", "smb://host/share",
                              "chrome://settings"})
    EXPECT_NE(BrowserAddressRefusal(refused), "") << refused;
  // A dash counts only at the start, so "?q=-x" passes, and "localhost:" is taken as a host with a
  // port, not as an unknown scheme.
  for (const char* passed : {"", "x\" --new-instance", "localhost:8080/x", "example.com", "http://a.example/x",
                             "HTTPS://A.example/?q=-x", "file:///home/user/page.html", "about:blank"})
    EXPECT_EQ(BrowserAddressRefusal(passed), "") << passed;
}

class BrowserWithoutProgram : public test::AppTest {};

TEST_F(BrowserWithoutProgram, NoPathStartsNothingAndCloseBeforeAnyLaunchReturnsAtOnce) {
  // Nothing was launched: the name is empty and finds no window.
  const auto before = std::chrono::steady_clock::now();
  CloseBrowser();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
  EXPECT_EQ(app().browser.BrowserWindowName, "");

  app().shell.browsertype = 0;
  app().shell.browserpath = "";
  LaunchBrowser("");
  // The window name is set from the type even though the empty path starts nothing.
  EXPECT_EQ(app().browser.BrowserWindowName, "!firefox!Mozilla Firefox");
  LaunchBrowser("http://a.example/");
  EXPECT_EQ(ProgramChildren().Count(), 0u) << "no program was started";
  // The clock has run since before CloseBrowser, so one second covers the close and both launches
  // together.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "no window is waited for";
}

}  // namespace
}  // namespace dw
