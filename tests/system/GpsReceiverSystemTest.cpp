// The real program, headless in a program folder, with a GPS receiver on a
// pseudo-terminal as "comdevice4" and "gpsport=4": the sentences it sends
// once a second reach the "heading" indicator an outside program asks for,
// and a line with a wrong checksum is dropped with one warning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/PseudoTerminal.h"

namespace dw::test {
namespace gps_receiver_system {

using namespace std::chrono_literals;
using ::testing::SizeIs;

constexpr const char* kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
constexpr const char* kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// Plays a receiver: the two sentences once a second until stopped.
class Receiver {
 public:
  explicit Receiver(const PseudoTerminal& device)
      : thread_([this, &device] {
          while (!stop_) {
            device.Send(std::string(kRmc) + kGga);
            for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(100ms);
          }
        }) {}
  ~Receiver() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(GpsReceiverSystem, TheReceiversCourseReachesTheHeadingIndicator) {
  PseudoTerminal gps;
  ASSERT_TRUE(gps.Ok());
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "comdevice4=" + gps.SlavePath() + "\r\ngpsport=4\r\n";
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  // The skin folder as dw.ini names it, the picture of sector E after it.
  const std::string expected = "INDICATOR||heading||" + program.File("skin/") + "E.JPG\n";
  auto heading = [&] {
    std::string out;
    program.Send({"--as", "P", "--wait", "2", "request;P;INDICATOR;heading"}, &out);
    return out;
  };

  Receiver receiver(gps);
  std::string answer;
  // The first fix comes with the first poll after the receiver speaks; a
  // loaded machine may take its time to get there.
  EXPECT_TRUE(WaitFor([&] { return (answer = heading()) == expected; }, 15s)) << answer;
  receiver.Stop();

  // Course 184.4 lies in the south: with a broken checksum it never counts.
  ASSERT_TRUE(gps.Send("$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,184.4,230394,003.1,W*00\r\n"));
  ASSERT_TRUE(WaitFor([&] { return !program.LogStarting("WARNING! GPS: bad checksum").empty(); }, 5s))
      << program.LogText();
  EXPECT_EQ(heading(), expected);
  EXPECT_THAT(program.LogStarting("WARNING! GPS: bad checksum"), SizeIs(1));
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

}  // namespace gps_receiver_system
}  // namespace dw::test
