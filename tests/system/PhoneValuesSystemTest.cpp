// The real program, headless and without a phone link: the phone screens'
// codes answer from the phone state as it stands before any link starts.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

TEST(PhoneValuesSystem, PhoneCodesAnswerWithoutAPhoneLink) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "phocopath=\r\ncontactspicturespath=/pics/\r\n";
  ASSERT_TRUE(p.Start(options));
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;INDICATOR;smsstatus"}, &out), 0);
  EXPECT_EQ(out, "INDICATOR||smsstatus||" + p.Folder() + "skin/smsempty.gif\n");
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;contactpic_rozed"}, &out), 0);
  EXPECT_EQ(out, "contactpic_rozed||/pics/.jpg\n");
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;signal_strength_rozed||request;Probe;inlist_rozed"},
                   &out),
            0);
  // An empty value answers nothing.
  EXPECT_EQ(out, "");
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
