// The real program, headless, with the libmpv player (null output) playing
// three tones and usecar2pc on: the car adapter's "car2pc;" texts step the
// player, the heartbeat's track and time texts reach the adapter's window,
// and car2pcsim starts the simulated adapter, whose display file and button
// FIFO stand in for the head unit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/AudioFiles.h"
#include "support/ChildState.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// As installed, the simulator lies beside the program.
void InstallCar2PCSimulator(ProgramLauncher& launcher) {
  std::error_code ec;
  std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwcar2pcsim", launcher.File("dwcar2pcsim"), ec);
  if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwcar2pcsim", launcher.File("dwcar2pcsim"));
}

// The children of the program that run the simulator.
std::vector<pid_t> Car2PCSimulatorsOf(pid_t program) {
  std::vector<pid_t> out;
  for (pid_t child : ChildrenOf(program))
    if (CommandLine(child).find("dwcar2pcsim") != std::string::npos) out.push_back(child);
  return out;
}

class Car2PCSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A simulator left running by a failed check is ended, never left behind.
    if (simulator_ > 0 && CommandLine(simulator_).find(p.Folder()) != std::string::npos) ::kill(simulator_, SIGKILL);
  }

  // dw.ini with the adapter on (and `more`), the three tones in the play list.
  void Prepare(const std::string& more) {
    ProgramLauncher::Options options;
    options.ini = "winamppath=" + p.File("wa/") + "\r\nusecar2pc=true\r\n" + more;
    p.Prepare(options);
    std::filesystem::create_directories(p.File("wa"));
    std::string list;
    for (const char* name : {"first.wav", "second.wav", "third.wav"})
      list += p.dir.Write(std::string("music/") + name, WavBytes(60000)) + "\r\n";
    p.dir.Write("wa/winamp.m3u", list);
    options_ = options;
  }
  void StartPlaying() {
    ASSERT_TRUE(p.Start(options_)) << p.LogText();
    ASSERT_EQ(p.Send({"play"}), 0);
    ASSERT_EQ(Position("1 PLAY"), "1 PLAY") << p.LogText();
  }
  // The playing entry's number (from 1) and the player's state, once they
  // read `wanted` (at most 20 s).
  std::string Position(const std::string& wanted) {
    return p.WrittenWhen("writetofile;state.txt;tracknumber||addtofile;state.txt;status", "state.txt", 2, wanted);
  }
  std::string Display() const { return p.dir.Read("car2pc-sim.txt"); }
  std::string Fifo() const { return p.File("run/dashwright/car2pc-sim"); }
  // Writes bytes to the simulator's button FIFO as `echo … >` would.
  void Press(const std::string& bytes) {
    const int fd = ::open(Fifo().c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << "no reader on " << Fifo();
    size_t done = 0;
    const auto end = std::chrono::steady_clock::now() + Patience();
    while (done < bytes.size() && std::chrono::steady_clock::now() < end) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    EXPECT_EQ(done, bytes.size()) << "the simulator stopped reading its buttons";
  }

  ProgramLauncher p;
  ProgramLauncher::Options options_;
  pid_t simulator_ = -1;
};

TEST_F(Car2PCSystemTest, AnAdapterTextStepsThePlayerUnloggedAndTheAdapterWindowGetsTrackAndTime) {
  Prepare("");
  StartPlaying();
  EXPECT_EQ(p.Send({"car2pc;TR 003"}), 0);
  EXPECT_EQ(Position("2 PLAY"), "2 PLAY") << p.LogText();
  EXPECT_THAT(p.LogStarting("COMReceive: car2pc"), ElementsAre("COMReceive: car2pc;TR 003"));
  EXPECT_THAT(p.LogStarting("SDK command: car2pc"), IsEmpty());
  EXPECT_THAT(p.LogStarting("Executing: car2pc"), IsEmpty());
  // A lower number steps back; the adapter window hears the track and time.
  EXPECT_EQ(p.Send({"car2pc;TR 001"}), 0);
  EXPECT_EQ(Position("1 PLAY"), "1 PLAY") << p.LogText();
  std::string heard;
  EXPECT_EQ(p.Send({"--as", "DWCar2PC", "--wait", "3"}, &heard), 0);
  EXPECT_THAT(heard, HasSubstr("TR\t1\r"));
  EXPECT_THAT(heard, HasSubstr("TM\t"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(Car2PCSystemTest, TheSimulatorShowsTheDisplayAndItsButtonsStepThePlayer) {
  Prepare("car2pcsim=true\r\n");
  InstallCar2PCSimulator(p);
  StartPlaying();
  ASSERT_TRUE(WaitFor([&] { return Car2PCSimulatorsOf(p.Pid()).size() == 1; })) << p.dir.Read("stderr.txt");
  simulator_ = Car2PCSimulatorsOf(p.Pid())[0];
  struct stat st {};
  ASSERT_TRUE(WaitFor([&] { return ::lstat(Fifo().c_str(), &st) == 0; }));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(WaitFor([&] { return Display().find("TR\t1\n") != std::string::npos; }, Patience()))
      << Display();
  // The time follows the track in a line of its own.
  EXPECT_TRUE(WaitFor([&] { return Display().find("\nTM\t") != std::string::npos; }, Patience()))
      << Display();

  Press("TR 999\n");
  EXPECT_EQ(Position("2 PLAY"), "2 PLAY") << p.LogText();
  EXPECT_TRUE(WaitFor([&] { return Display().find("TR\t2\n") != std::string::npos; }, Patience()))
      << Display();

  // A line far too long and one of NUL bytes: one warning, and the buttons work on.
  Press(std::string(10 * 1024, 'x') + "\n" + std::string(40, '\0') + "\n");
  Press("TR 001\n");
  EXPECT_EQ(Position("1 PLAY"), "1 PLAY") << p.LogText();
  const std::string err = p.dir.Read("stderr.txt");
  const std::string warning = "dwcar2pcsim: a button line over 256 bytes was cut\n";
  EXPECT_NE(err.find(warning), std::string::npos) << err;
  EXPECT_EQ(err.find(warning), err.rfind(warning)) << "one warning for one line";

  // The simulator ends with the program's bus and takes its FIFO along.
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_TRUE(WaitFor([&] { return ::kill(simulator_, 0) != 0 || ProcStatus(simulator_, "State").starts_with("Z"); }));
  EXPECT_FALSE(std::filesystem::exists(Fifo()));
}

TEST_F(Car2PCSystemTest, TheSettingsChooseWhichAdapterStarts) {
  const struct {
    const char* ini;
    bool script;      // an executable car2pc.exe lies in the program folder
    int scriptRuns;   // times it ran
    bool simulator;   // the simulator runs
  } cases[] = {
      {"car2pcsim=true\r\n", true, 0, false},
      {"usecar2pc=true\r\n", true, 1, false},
      {"usecar2pc=true\r\ncar2pcsim=true\r\n", true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    ProgramLauncher launcher;
    ProgramLauncher::Options options;
    options.ini = c.ini;
    launcher.Prepare(options);
    InstallCar2PCSimulator(launcher);
    if (c.script) WriteScript(launcher.dir, "car2pc.exe", "echo ran >> \"" + launcher.File("marker") + "\"");
    ASSERT_TRUE(launcher.Start(options)) << launcher.LogText();
    std::vector<pid_t> simulators;
    // The start-up is done once the bus answers; give a started child time
    // to run: until it shows when one is due (a busy machine starts it
    // late), 5 s when none may come.
    WaitFor(
        [&] {
          simulators = Car2PCSimulatorsOf(launcher.Pid());
          return !simulators.empty() || (c.scriptRuns > 0 && launcher.dir.Read("marker") == "ran\n");
        },
        c.simulator || c.scriptRuns > 0 ? Patience() : std::chrono::milliseconds(5000));
    const std::string marker = launcher.dir.Read("marker");
    EXPECT_EQ(std::count(marker.begin(), marker.end(), '\n'), c.scriptRuns) << marker;
    EXPECT_EQ(simulators.size(), c.simulator ? 1u : 0u);
    EXPECT_EQ(launcher.Stop(), 0);
  }
}

}  // namespace
}  // namespace dw::test
