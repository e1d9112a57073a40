// The real program, headless, with the simulated interface kit: the
// start-up finds it, outputs switched through the bus write their lines,
// and another program reads an output's indicator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace interface_kit_system {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string Indicator(ProgramLauncher& program, const std::string& code) {
  std::string out;
  program.Send({"--as", "P", "--wait", "2", "request;P;INDICATOR;" + code}, &out);
  return out;
}

TEST(InterfaceKitSystem, OutputsSwitchedOverTheBusShowInTheLogAndTheIndicators) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "interfacekit=simulated\r\ninterfacekitinputs=0,1\r\n";
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  EXPECT_THAT(program.Log(), Contains("Phidgets interface installed. Sensors=8, Inputs=8, Outputs=8"));

  ASSERT_EQ(program.Send({"phidon;3"}), 0);
  ASSERT_TRUE(program.WaitForLog("Interface kit: output 3 on")) << program.LogText();
  EXPECT_EQ(Indicator(program, "phidout3"), "INDICATOR||phidout3||ON\n");
  EXPECT_EQ(Indicator(program, "phidout4"), "INDICATOR||phidout4||OFF\n");
  EXPECT_EQ(Indicator(program, "phidin2"), "INDICATOR||phidin2||ON\n");

  ASSERT_EQ(program.Send({"phidoff"}), 0);
  ASSERT_TRUE(program.WaitForLog("Interface kit: output 8 off")) << program.LogText();
  std::vector<std::string> expected = {"Interface kit: output 3 on"};
  for (int n = 1; n <= 8; ++n) expected.push_back("Interface kit: output " + std::to_string(n) + " off");
  EXPECT_THAT(program.LogStarting("Interface kit: "), ElementsAreArray(expected));

  // An output the kit does not have: the command runs and nothing changes.
  ASSERT_EQ(program.Send({"phidon;99||setvar;marker;1"}), 0);
  ASSERT_TRUE(program.WaitForLog("Executing: setvar;marker;1")) << program.LogText();
  EXPECT_THAT(program.LogStarting("Interface kit: "), ElementsAreArray(expected));
  EXPECT_THAT(program.LogStarting("Command not executed"), IsEmpty());

  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace interface_kit_system
}  // namespace dw::test
