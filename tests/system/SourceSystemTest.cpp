// The real program: the start-up works out the active source (the main menu
// resumes music), announces it with "ONSOURCECHANGE", which an exec-table
// row writes to a file with the source's label and variable; "setsource"
// from another program switches to the radio and announces it once; a
// source word that changes nothing announces nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// The file's text once it is what is wanted, or as it stands after 20 s.
std::string WhenWritten(const ProgramLauncher& p, const std::string& name, const std::string& wanted) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string text = p.dir.Read(name);
  while (text != wanted && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    text = p.dir.Read(name);
  }
  return text;
}

TEST(SourceSystem, TheStartUpAnnouncesTheMusicAndTheSourceWordRuns) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "resumemusic=2\r\n";
  p.Prepare(options);
  p.dir.Write("ExecTBL.INI",
              "\"ONSOURCECHANGE\",\"addtofile;events.txt;activesource||addtofile;events.txt;=$activesourceid$\"\r\n");
  ASSERT_TRUE(p.Start(options));
  EXPECT_EQ(WhenWritten(p, "events.txt", "Audio\r\n5\r\n"), "Audio\r\n5\r\n") << p.dir.Read("debug.txt");

  EXPECT_EQ(p.Send({"setsource;bogus"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: setsource;bogus"));
  EXPECT_EQ(p.Send({"setsource;radio"}), 0);
  const std::string switched = "Audio\r\n5\r\nRadio\r\n2\r\n";
  EXPECT_EQ(WhenWritten(p, "events.txt", switched), switched) << p.dir.Read("debug.txt");
  // The radio once more: it is the source already.
  EXPECT_EQ(p.Send({"setsource;radio"}), 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (p.LogStarting("Executing: setsource;radio").size() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(p.LogStarting("Executing: setsource;radio").size(), 2u);
  // Every word ran through to its end before the program stops; the
  // unknown source and the second radio announced nothing.
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.dir.Read("events.txt"), switched);
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
