// Web downloads against a small HTTP server of the test on 127.0.0.1: what is
// sent, what counts as an answer, every failure leaving the old file as it
// was with one log line, time-outs, and waits that keep the loop running.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "extensions/Download.h"
#include "platform/Runtime.h"
#include "platform/loop/Timer.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/power/Shutdown.h"
#include "support/DownloadFixture.h"
#include "support/ScopedEnv.h"

namespace dw {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using Route = FakeHttpServer::Route;

// Downloads wait on the program's loop, here on the real clock: the server
// answers in real time.
using DownloadTest = test::DownloadFixture;

// The download blocks until its answer is in, so the server's record of requests is complete when
// it is read.
TEST_F(DownloadTest, TheRequestIsAPlainGetWithoutProxyOrCache) {
  // A dead proxy in the environment is not used.
  test::ScopedEnv proxy("http_proxy", "http://127.0.0.1:9/");
  server.Set("/x", Route().Body("answer"));
  EXPECT_EQ(DownloadToString(server.Url("/x")), "answer");
  const auto requests = server.Requests();
  // Exactly one request also rules out a second try. The check is an assertion because the lines
  // below index the first entry.
  ASSERT_EQ(requests.size(), 1u);
  // A client talking to a proxy would send the whole address here, so the bare path also shows a
  // direct connection.
  EXPECT_EQ(requests[0].line, "GET /x HTTP/1.1");
  EXPECT_EQ(requests[0].headers.at("user-agent"), "userAgent");
  EXPECT_EQ(requests[0].headers.at("cache-control"), "no-cache");
  EXPECT_EQ(requests[0].headers.at("pragma"), "no-cache");
}

TEST_F(DownloadTest, AnswersComeWholeAndLoseOnlyTheirOuterBlanks) {
  std::string body;
  for (int i = 0; body.size() < 12000; ++i) body += "line " + std::to_string(i) + "\n";
  server.Set("/big", Route().Body(body));
  server.Set("/blanks", Route().Body("  body with  blanks  "));
  server.Set("/moved", Route().Status(302).Location("/blanks"));
  EXPECT_EQ(DownloadToString(server.Url("/big")), body);
  const std::string file = dir / "big.xml";
  // DownloadToFile answers 1 on success and 0 on failure.
  EXPECT_EQ(DownloadToFile(server.Url("/big"), file), 1);
  EXPECT_EQ(dir.Read("big.xml"), body);
  EXPECT_EQ(DownloadToString(server.Url("/blanks")), "body with  blanks");
  EXPECT_EQ(DownloadToString(server.Url("/moved")), "body with  blanks");
  EXPECT_EQ(LogLines("ERROR: Internet: "), 0);
}

TEST_F(DownloadTest, EveryFailureKeepsTheOldFileAndLogsOneLine) {
  app().shell.internettimeout = 2;
  server.Set("/missing", Route().Status(404).Body("<html>gone</html>"));
  server.Set("/error", Route().Status(500).Body("oops"));
  // One byte over the limit: 1,048,577 bytes against 1,048,576.
  server.Set("/long", Route().Body(std::string((1 << 20) + 1, 'x')).NoLength());
  server.Set("/endless", Route().Body(std::string(4096, 'y')).Endless());
  server.Set("/silent", Route().Hang());
  // Each pause is shorter than the 2 s time-out, but eight of them make 4.8 s. The time-out must
  // therefore bound the whole transfer, not just each silence.
  server.Set("/drip", Route().Body("abcdefgh").Drip(600ms));
  // A file address given directly is read, but a server must not be able to send a download there.
  server.Set("/tofile", Route().Status(302).Location("file:///etc/passwd"));
  // The server is destroyed when the lambda returns, so its port no longer has a listener and the
  // connection is refused.
  const std::string refused = "http://127.0.0.1:" + std::to_string([] {
    FakeHttpServer closed;  // a port that was open a moment ago
    return closed.Port();
  }()) + "/x";
  // An empty reason is found in any log, so for those rows only the count of log lines tells.
  struct Case {
    const char* name;
    std::string url;
    const char* reason;
  } cases[] = {
      {"connection refused", refused, ""},
      {"404 page", server.Url("/missing"), "404"},
      {"500", server.Url("/error"), "500"},
      {"longer than 1 MiB", server.Url("/long"), "longer than"},
      {"endless body", server.Url("/endless"), "longer than"},
      {"silent server", server.Url("/silent"), "timed out"},
      {"drip past the time-out", server.Url("/drip"), "timed out"},
      {"redirect to a file", server.Url("/tofile"), ""},
  };
  // Written once for all rows, so damage done by one failure would show in the rows after it too.
  const std::string target = dir.Write("keep.xml", "old answer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log grows from row to row, so lines are counted from here. The file and the string
    // download add one each, hence the 2 below.
    const int before = LogLines("ERROR: Internet: ");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DownloadToFile(c.url, target), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms);  // bounded by the 2 s time-out
    EXPECT_EQ(dir.Read("keep.xml"), "old answer");
    EXPECT_EQ(DownloadToString(c.url), "");
    EXPECT_EQ(LogLines("ERROR: Internet: "), before + 2);
    EXPECT_NE(Log().find(c.reason), std::string::npos);
  }
  // No line of the file that the redirect pointed to may have reached the log.
  EXPECT_EQ(Log().find("root:"), std::string::npos);
}

// The counterpart of the drip above: four pauses of 200 ms make 0.8 s, well inside the 3 s
// allowed.
TEST_F(DownloadTest, ADripThatEndsWithinTheTimeOutSucceeds) {
  app().shell.internettimeout = 3;
  server.Set("/drip", Route().Body("abcd").Drip(200ms));
  EXPECT_EQ(DownloadToString(server.Url("/drip")), "abcd");
}

TEST_F(DownloadTest, SecretsInAFailingAddressNeverReachTheLog) {
  const std::string url = "http://u:pw@127.0.0.1:" + std::to_string(server.Port()) + "/missing?a=1&key=abc123&b=2";
  server.Set("/missing", Route().Status(404));
  // The 404 is what makes the download write its address to the log, which the checks below then
  // search.
  EXPECT_EQ(DownloadToString(url), "");
  const std::string log = Log();
  // Only the value of the key is masked; the parameters around it stay readable. User and password
  // are replaced together by one "***".
  EXPECT_NE(log.find("key=***&b=2"), std::string::npos);
  EXPECT_NE(log.find("//***@127.0.0.1"), std::string::npos);
  EXPECT_EQ(log.find("abc123"), std::string::npos);
  EXPECT_EQ(log.find("pw"), std::string::npos);
  EXPECT_EQ(AddressForLog("http://host/p?apikey=s3cret"), "http://host/p?apikey=***");
  // An "@" after the host's slash belongs to the path and is not taken for the end of a login, so
  // nothing is masked.
  EXPECT_EQ(AddressForLog("http://host/a@b"), "http://host/a@b");
}

// The query is cut off before the file is opened, and the text loses its outer blanks just as a
// web answer does.
TEST_F(DownloadTest, AFileAddressIsReadWithoutItsQuery) {
  dir.Write("a", "  from disk  ");
  EXPECT_EQ(DownloadToString("file://" + (dir / "a") + "?b=1"), "from disk");
}

TEST_F(DownloadTest, TheLoopRunsWhileADownloadWaitsAndAQuitEndsTheWait) {
  server.Set("/slow", Route().Body("late").Delay(400ms));
  platform::Timer tick(runtime->Loop(), 50, true);
  int ticks = 0;
  tick.SetOnTimer([&] { ++ticks; });
  EXPECT_EQ(DownloadToString(server.Url("/slow")), "late");
  // A 400 ms wait has room for about eight ticks of 50 ms; asking for three leaves slack for a
  // busy machine, while a blocked loop would give none.
  EXPECT_GE(ticks, 3);

  server.Set("/hang", Route().Hang());
  platform::Timer quit(runtime->Loop(), 300, true);
  quit.SetOnTimer([&] { runtime->Loop().Quit(); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DownloadToString(server.Url("/hang")), "");
  // The quit comes after 300 ms and the server never answers, so a return within 3 s comes from
  // the quit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_NE(Log().find("the program is closing"), std::string::npos);
}

TEST_F(DownloadTest, AClosePutOffUntilAnotherProgramsTextEndsAlsoEndsTheWait) {
  // The text that started the download came from another program: a close
  // asked for meanwhile waits for that text, so the download gives way.
  server.Set("/hang", Route().Hang());
  // Must be set before the timer fires, since Shutdown has to find the other program's text still
  // running.
  app().com.Tag = "SDK";
  platform::Timer close(runtime->Loop(), 300, true);
  close.SetOnTimer([&] { Shutdown(0); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DownloadToString(server.Url("/hang")), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // The close is only noted in the tag while the text runs. Nothing quits the loop directly here,
  // so the download must notice the pending close itself.
  EXPECT_EQ(app().com.Tag, "BYE");
  EXPECT_NE(Log().find("the program is closing"), std::string::npos);
}

}  // namespace
}  // namespace dw
