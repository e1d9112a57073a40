// "eject": the CD door switch reached through the dispatcher.
#include <gtest/gtest.h>

#include <memory>

#include "command/CommandFixture.h"
#include "shell/SystemState.h"
#include "platform/system/LinuxCdDoor.h"
#include "shell/ToggleCDDoor.h"
#include "support/FakeCdDoor.h"

namespace dw::test {
namespace {

// Drives the door toggle two ways: through the dispatcher with the word "eject", and by calling
// ToggleCDDoor directly. SetUp puts a fake door, which lists its calls, into the system state; the
// last two tests swap in a LinuxCdDoor on a path that is no drive, so that real system errors
// reach the log.
class EjectTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    systemState().cdDoor = door;
  }
  std::shared_ptr<FakeCdDoor> door = std::make_shared<FakeCdDoor>();
};

TEST_F(EjectTest, OpensThenClosesInAnyLetterCase) {
  RecordEndOfChain();
  Run("\"eject\"");
  Run("\"EJECT\"");
  Run("\"Eject\"");
  // Each call flips the direction, starting with open, so three calls in three spellings give
  // open, close, open.
  EXPECT_EQ(door->calls, (std::vector<std::string>{"open", "close", "open"}));
  EXPECT_TRUE(unmatched.empty());
  EXPECT_TRUE(LogStarting("ToggleCDDoor").empty());
}

TEST_F(EjectTest, AFailingDrivelogsOnceAndStillFlips) {
  door->failure = "No medium found";
  ToggleCDDoor();
  ToggleCDDoor();
  // The direction flips even when the drive fails: the second call closes although the open before
  // it did not succeed.
  EXPECT_EQ(door->calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(LogStarting("ToggleCDDoor"),
            (std::vector<std::string>{"ToggleCDDoor: /dev/fakecd open: No medium found",
                                      "ToggleCDDoor: /dev/fakecd close: No medium found"}));
}

TEST_F(EjectTest, AMissingDeviceIsALogLine) {
  systemState().cdDoor = std::make_shared<platform::LinuxCdDoor>(dir / "no-cdrom");
  Run("\"eject\"");
  Run("\"eject\"");
  EXPECT_EQ(LogStarting("ToggleCDDoor"),
            (std::vector<std::string>{"ToggleCDDoor: " + (dir / "no-cdrom") + " open: No such file or directory",
                                      "ToggleCDDoor: " + (dir / "no-cdrom") + " close: No such file or directory"}));
}

TEST_F(EjectTest, ADeviceThatIsNoDriveIsALogLine) {
  // A plain file exists, so the error differs from that of a missing path: it is the drive request
  // that is refused.
  const std::string notADrive = dir.Write("plain-file", "x");
  systemState().cdDoor = std::make_shared<platform::LinuxCdDoor>(notADrive);
  ToggleCDDoor();
  const auto lines = LogStarting("ToggleCDDoor");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ToggleCDDoor: " + notADrive + " open: Inappropriate ioctl for device");
}

}  // namespace
}  // namespace dw::test
