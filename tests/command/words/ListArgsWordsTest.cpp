// The list verbs through the dispatcher: "setlist" by row number from 1,
// "dlformat" rewording the browser list from its own folder, and
// "searchfiles" and "weburl" handing their text to the playback search and
// the web browser.
#include <gmock/gmock.h>

#include "command/CommandHandlers.h"
#include "command/ListWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ListArgsWords : public ListWordsTest {};

TEST_F(ListArgsWords, TheFourVerbsHaveTheirOwnHandlers) {
  for (const char* verb : {"setlist", "dlformat", "searchfiles", "weburl"})
    EXPECT_TRUE(app().command.Handlers.ArgsWords.IsWritten(verb)) << verb;
}

TEST_F(ListArgsWords, SetListSelectsTheRowCountedFromOne) {
  s().CurrControl = &CL();
  struct Case {
    std::string command;
    int32_t from, to;
  };
  const Case cases[] = {{"setlist;1", 3, 0},    {"setlist;3", 0, 2},  {"SETLIST;4", 0, 3},   {"setlist;abc", 3, 0},
                        {"setlist;2abc", 0, 1}, {"setlist;99", 0, 4}, {"setlist;-5", 2, 0},  {"setlist;", 2, 0},
                        {"setlist;1e400", 2, 2}, {"setlist;3;9", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Rows(CL(), {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"}, c.from);
    Word(c.command);
    EXPECT_EQ(CL().Value(), c.to);
    if (c.to != c.from) {
      EXPECT_THAT(Reported(CL()), ElementsAre("CLCK" + std::to_string(c.to)));
    }
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(ListArgsWords, DlFormatRewordsTheBrowserListFromItsOwnFolder) {
  dir.Write("music/a.mp3", "x");
  const std::string music = dir / "music/";
  DL().FileTypes = "mp3";
  DL().SetPath(music);
  Reported(DL());
  // A file that came since shows once the list is filled again.
  dir.Write("music/b.mp3", "x");
  Word("dlformat;%artist% - %title%");
  EXPECT_EQ(app().shell.id3browseformat, "%artist% - %title%");
  EXPECT_EQ(DL().path(), music);
  EXPECT_THAT(Values(DL()), Contains("B.mp3"));
  EXPECT_THAT(Reported(DL()), Contains("SCRL"));

  // Without a browser list only the setting changes.
  s().ShowDL = false;
  dir.Write("music/c.mp3", "x");
  Word("dlformat;%title%");
  EXPECT_EQ(app().shell.id3browseformat, "%title%");
  EXPECT_THAT(Values(DL()), ::testing::Not(Contains("C.mp3")));
  EXPECT_THAT(Reported(DL()), IsEmpty());
}

TEST_F(ListArgsWords, SearchFilesAndWebUrlHandTheirTextOnOnce) {
  Word("searchfiles;beatles");
  EXPECT_THAT(services, ElementsAre("SearchFiles beatles"));
  Word("weburl;http://127.0.0.1/start");
  EXPECT_THAT(services, ElementsAre("CloseBrowser", "LaunchBrowser http://127.0.0.1/start"));
  // An empty address brings the browser up again without one.
  Word("weburl;");
  EXPECT_THAT(services, ElementsAre("CloseBrowser", "LaunchBrowser "));
  // A refused address is refused before the open browser is closed.
  std::vector<std::string> asked;
  app().command.Hooks.BrowserAddressAllowed = [&](const std::string& address) {
    asked.push_back(address);
    return address != "-profile /tmp/p";
  };
  Word("weburl;-profile /tmp/p");
  EXPECT_THAT(services, IsEmpty());
  Word("weburl;http://b.example/");
  EXPECT_THAT(services, ElementsAre("CloseBrowser", "LaunchBrowser http://b.example/"));
  EXPECT_THAT(asked, ElementsAre("-profile /tmp/p", "http://b.example/"));
}

}  // namespace
}  // namespace dw::test
