// The real program: the start-up works out the active source (the main menu
// resumes music), announces it with "ONSOURCECHANGE", which an exec-table
// row writes to a file with the source's label and variable; "setsource"
// from another program runs and, with no change, announces nothing again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

TEST(SourceSystem, TheStartUpAnnouncesTheMusicAndTheSourceWordRuns) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "resumemusic=2\r\n";
  p.Prepare(options);
  p.dir.Write("ExecTBL.INI",
              "\"ONSOURCECHANGE\",\"addtofile;events.txt;activesource||addtofile;events.txt;=$activesourceid$\"\r\n");
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Executing: addtofile;events.txt;=5")) << p.dir.Read("debug.txt");
  EXPECT_EQ(p.dir.Read("events.txt"), "Audio\r\n5\r\n");

  EXPECT_EQ(p.Send({"setsource;bogus"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: setsource;bogus"));
  EXPECT_EQ(p.Send({"setsource;radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: setsource;radio"));
  EXPECT_EQ(p.dir.Read("events.txt"), "Audio\r\n5\r\n");
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
