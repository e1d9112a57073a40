// The sanitizer build's leak check in the real program: the program ends
// through _exit, which skips LeakSanitizer's check at exit, so the program
// runs the check itself first. A plug-in that loses memory makes the
// program's end report the leak and end with a failing status, a report
// the launcher passes on as a test failure; a run without one ends well.
// Only in a build with AddressSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/ChildState.h"
#include "support/PluginFolder.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

TEST(LeakCheckSystemTest, AMemoryLeakIsReportedWhenTheProgramEnds) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the sanitizer build checks for leaks";
#endif
  for (const bool leaks : {false, true}) {
    SCOPED_TRACE(leaks ? "a plug-in leaks" : "nothing leaks");
    ProgramLauncher p;
    if (leaks) p.ExpectSanitizerReport();
    p.Prepare({});
    // The plug-ins of the program's folder; their data in the profile (the home's documents).
    PluginFolder plugins(p.File("Plugins"), p.Home() + "/Documents/Dashwright/Plugins/");
    plugins.Install("lossy.so");
    plugins.Answers("lossy", "leak lose=4321\n");
    ASSERT_TRUE(p.Start()) << p.LogText();
    ASSERT_EQ(p.Send({leaks ? "lose" : "keep"}), 0);
    const std::string asked = std::string("processcommand|") + (leaks ? "lose" : "keep");
    ASSERT_TRUE(WaitFor(
        [&] {
          for (const std::string& call : plugins.Calls("lossy"))
            if (call == asked) return true;
          return false;
        },
        std::chrono::seconds(20)))
        << p.LogText();
    const int status = p.Stop(std::chrono::seconds(60));
    const std::string err = p.dir.Read("stderr.txt");
    if (leaks) {
      EXPECT_NE(status, 0);
      EXPECT_NE(err.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << err;
      EXPECT_NE(err.find("4321 byte(s)"), std::string::npos) << err;
      // What fails every other system test that meets a leak.
      EXPECT_NE(p.SanitizerReport().find("4321 byte(s)"), std::string::npos) << err;
    } else {
      EXPECT_EQ(status, 0) << err;
      EXPECT_EQ(err.find("LeakSanitizer"), std::string::npos) << err;
    }
  }
}

}  // namespace
}  // namespace dw::test
