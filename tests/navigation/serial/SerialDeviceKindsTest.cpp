// The port rules on a device kind of the test's own, whose every answer
// the test scripts: the failures a real device gives only now and then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "navigation/serial/CommPorts.h"
#include "support/SerialFixture.h"

namespace dw::test {
namespace serial_device_kinds {

using ::testing::ElementsAre;

constexpr const char* kGps = "baud=4800 parity=N data=8 stop=1";

// What the scripted device answers; 0 for each step is success.
struct Script {
  int open = 0;
  int purge = 0;
  int getState = 0;
  int setState = 0;
  int queued = 0;
  int read = 0;
  int close = 0;
  int32_t waiting = 0;    // bytes waiting; each read takes what it gives
  int32_t shows = INT32_MAX;  // at most this many are reported at once (a terminal's 4 KiB)
  int32_t readGives = -1;  // bytes a read gives; -1: as many as asked
  bool hungUp = false;
  bool throwOnOpen = false;
  bool throwOnRead = false;
};

class ScriptedDevice final : public SerialDevice {
 public:
  ScriptedDevice(const Script& script, std::vector<std::string>& log) : s_(script), log_(log) {}
  int Open(const std::string& name) override {
    log_.push_back("open " + name);
    if (s_.throwOnOpen) throw std::runtime_error("driver fault");
    return s_.open;
  }
  int Purge() override { return s_.purge; }
  int GetState(LineSettings& line) override {
    line = {9600, SerialParity::Even, 7, SerialStopBits::Two};
    return s_.getState;
  }
  int SetState(const LineSettings& line) override {
    log_.push_back("state " + std::to_string(line.BaudRate) + " " + std::to_string(line.ByteSize));
    return s_.setState;
  }
  int Queued(int32_t& bytes) override {
    bytes = std::min(s_.waiting, s_.shows);
    return s_.queued;
  }
  bool HungUp() override { return s_.hungUp; }
  int Read(uint8_t* into, int32_t count, int32_t& got) override {
    if (s_.throwOnRead) throw std::runtime_error("driver fault");
    got = s_.read ? 0 : s_.readGives < 0 ? count : std::min(s_.readGives, count);
    for (int32_t i = 0; i < got; ++i) into[i] = static_cast<uint8_t>('a' + i % 26);
    s_.waiting -= std::min(got, s_.waiting);
    return s_.read;
  }
  int Close() override {
    log_.push_back("close");
    return s_.close;
  }
  int SetLine(SerialLine line, bool on) override {
    log_.push_back(std::string(line == SerialLine::Dtr ? "DTR" : "other") + (on ? " on" : " off"));
    return 0;
  }
  uint32_t TakeErrorFlags() override { return 0x12; }
  int Handle() const override { return 1000; }

 private:
  Script s_;
  std::vector<std::string>& log_;
};

class SerialDeviceKindsTest : public SerialTest {
 protected:
  void UseScript(const Script& script) {
    AddSerialDeviceKind("fake:", [this, script](std::shared_ptr<SerialLineControl>) {
      return std::make_unique<ScriptedDevice>(script, log);
    });
    NameDevice(4, "fake:gps");
  }
  std::vector<std::string> log;
};

TEST_F(SerialDeviceKindsTest, ANameOfARegisteredKindOpensThatKindUnderTheSamePortCalls) {
  UseScript({});
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  EXPECT_EQ(CommPort(4).Handle, 1000);
  // The text's words over the device's own settings.
  EXPECT_EQ(CommPort(4).Dcb, (LineSettings{4800, SerialParity::None, 8, SerialStopBits::One}));
  EXPECT_EQ(CommSetLine(4, kCommLineDtr, true), 0);
  EXPECT_EQ(CommClose(4), 0);
  // The prefix is read without regard to case; another prefix is a path.
  NameDevice(5, "FAKE:boards");
  EXPECT_EQ(CommOpen(5, CommPortName(5), kGps), 0);
  NameDevice(6, "sim:track.nmea");
  EXPECT_EQ(CommOpen(6, CommPortName(6), kGps), ENOENT);
  EXPECT_THAT(log, ElementsAre("open fake:gps", "state 4800 8", "DTR on", "close", "open FAKE:boards",
                               "state 4800 8"));
}

struct ReadCase {
  const char* name;
  Script script;
  int32_t result;
  int32_t code;         // of the record, when the read failed
  const char* source;   // "" when nothing is recorded
  bool staysOpen;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class SerialDeviceReads : public SerialDeviceKindsTest, public ::testing::WithParamInterface<ReadCase> {};

// A device gone (its queue unreadable, hung up, at its end, or answering as
// a removed device does) is closed, the port marked not open and its
// settings kept; other failures leave it open.
TEST_P(SerialDeviceReads, FollowTheDeadDeviceRule) {
  const ReadCase& c = GetParam();
  UseScript(c.script);
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  log.clear();
  CommLastError() = {};
  std::vector<uint8_t> buffer;

  EXPECT_EQ(CommRead(4, buffer, 1024), c.result);
  EXPECT_EQ(buffer.size(), static_cast<size_t>(std::max(c.result, 0)));
  EXPECT_EQ(CommLastError().Source, c.source);
  if (*c.source) {
    EXPECT_EQ(CommLastError().Code, c.code);
  }
  const CommPortState& port = CommPort(4);
  EXPECT_EQ(port.PortIsOpen, c.staysOpen);
  EXPECT_EQ(port.Settings, kGps);
  EXPECT_EQ(log, c.staysOpen ? std::vector<std::string>{} : std::vector<std::string>{"close"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialDeviceReads,
    ::testing::Values(
        ReadCase{"NothingWaiting", {}, 0, 0, "", true},
        ReadCase{"SomeWaiting", {.waiting = 5}, 5, 0, "", true},
        ReadCase{"MoreThanTheMaximum", {.waiting = 5000}, 1024, 0, "", true},
        ReadCase{"FewerThanReported", {.waiting = 50, .readGives = 20}, 20, 0, "", true},
        ReadCase{"MoreComesUpAsItIsRead", {.waiting = 900, .shows = 400}, 900, 0, "", true},
        ReadCase{"MoreComesUpBeyondTheMaximum", {.waiting = 5000, .shows = 400}, 1024, 0, "", true},
        ReadCase{"QueueUnreadable", {.queued = EIO}, -1, EIO, "CommRead (ClearCommError)", false},
        ReadCase{"HungUp", {.hungUp = true}, -1, EIO, "CommRead (ReadFile)", false},
        ReadCase{"EndOfData", {.waiting = 5, .readGives = 0}, -1, EIO, "CommRead (ReadFile)", false},
        ReadCase{"ReadIOError", {.read = EIO, .waiting = 5}, -1, EIO, "CommRead (ReadFile)", false},
        ReadCase{"ReadNoSuchDeviceOrAddress", {.read = ENXIO, .waiting = 5}, -1, ENXIO, "CommRead (ReadFile)", false},
        ReadCase{"ReadNoSuchDevice", {.read = ENODEV, .waiting = 5}, -1, ENODEV, "CommRead (ReadFile)", false},
        ReadCase{"ReadWouldWait", {.read = EAGAIN, .waiting = 5}, 0, 0, "", true},
        ReadCase{"ReadOtherFailure", {.read = EOVERFLOW, .waiting = 5}, -1, EOVERFLOW, "CommRead (ReadFile)", true},
        ReadCase{"ReadFault", {.waiting = 5, .throwOnRead = true}, -1, EIO, "CommRead", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialDeviceKindsTest, AReadFailureCarriesTheLineErrorFlags) {
  UseScript({.read = EOVERFLOW, .waiting = 5});
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  std::vector<uint8_t> buffer;
  EXPECT_EQ(CommRead(4, buffer, 1024), -1);
  EXPECT_EQ(CommLastError().ErrorText, std::string(std::strerror(EOVERFLOW)) + "  COMM Error Flags = 12");
}

struct OpenStep {
  const char* name;
  Script script;
  int32_t code;
  const char* source;
  friend void PrintTo(const OpenStep& c, std::ostream* os) { *os << c.name; }
};

class SerialDeviceOpenSteps : public SerialDeviceKindsTest, public ::testing::WithParamInterface<OpenStep> {};

// A step failing after the device opened leaves the port open, "in use" to
// a second open, until CommClose closes it.
TEST_P(SerialDeviceOpenSteps, LeaveThePortOpenUntilClosed) {
  const OpenStep& c = GetParam();
  UseScript(c.script);
  EXPECT_EQ(CommOpen(4, CommPortName(4), kGps), c.code);
  EXPECT_EQ(CommLastError().Source, c.source);
  EXPECT_EQ(CommLastError().ErrorText, std::strerror(c.code));
  EXPECT_TRUE(CommPort(4).PortIsOpen);
  EXPECT_EQ(CommOpen(4, CommPortName(4), kGps), -1);
  EXPECT_EQ(CommClose(4), 0);
  EXPECT_FALSE(CommPort(4).PortIsOpen);
  EXPECT_EQ(log.back(), "close");
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialDeviceOpenSteps,
                         ::testing::Values(OpenStep{"Purge", {.purge = EIO}, EIO, "CommOpen (PurgeComm)"},
                                           OpenStep{"GetState", {.getState = ENOTTY}, ENOTTY,
                                                    "CommOpen (GetCommState)"},
                                           OpenStep{"SetState", {.setState = EINVAL}, EINVAL,
                                                    "CommOpen (SetCommState)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialDeviceKindsTest, AFaultInsideAnOpenIsRecordedUnderItsBareName) {
  UseScript({.throwOnOpen = true});
  EXPECT_EQ(CommOpen(4, CommPortName(4), kGps), EIO);
  EXPECT_EQ(CommLastError().Source, "CommOpen");
  EXPECT_FALSE(CommPort(4).PortIsOpen);
}

// A close that reports a failure has still let the descriptor go: the port
// is no longer open (a second close would hit whatever reuses the number),
// and its settings stay for the next read to open it again.
TEST_F(SerialDeviceKindsTest, AFailedCloseLeavesThePortClosedWithItsSettings) {
  UseScript({.close = EIO});
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  EXPECT_EQ(CommClose(4), EIO);
  EXPECT_EQ(CommLastError().Source, "CommClose (CloseHandle)");
  EXPECT_FALSE(CommPort(4).PortIsOpen);
  EXPECT_EQ(CommPort(4).Handle, -1);
  EXPECT_EQ(CommPort(4).Settings, kGps);
  EXPECT_EQ(CommClose(4), 0);
  EXPECT_THAT(log, ElementsAre("open fake:gps", "state 4800 8", "close"));
}

}  // namespace serial_device_kinds
}  // namespace dw::test
