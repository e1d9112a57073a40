// The real program, headless, with an audio output that takes seconds to
// open or to fail (one that waits on a sound server or on a reader): while
// mpv tries it, the program keeps answering the bus, the position and rate
// labels included; an output that fails says so once on the error screen.
//
// Two outputs that wait, both at the test's edge: mpv's file output writing
// into a FIFO that nothing reads for a while, then a reader that takes the
// sound; and mpv's PulseAudio output talking to a socket that accepts,
// answers nothing and hangs up after a while.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusClient.h"
#include "support/AudioFiles.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

// How long the output keeps mpv waiting, and the longest the bus may take.
constexpr auto kHold = 3s;
constexpr auto kAnswerBound = 1s;

// Asks the program for label values over the bus, one call after the other,
// from a thread of its own, and keeps the slowest answer.
class BusProber {
 public:
  explicit BusProber(const std::string& busPath) { connected_ = client_.Connect(busPath); }
  // One call, untimed: answered once the program has done what it was
  // doing when asked.
  bool AskOnce() { return Ask("status"); }
  // Calls on, timing each, until Stop.
  void Start() {
    begun_ = std::chrono::steady_clock::now();
    if (connected_) thread_ = std::thread([this] { Run(); });
  }
  ~BusProber() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool Connected() const { return connected_; }
  std::chrono::milliseconds Slowest() const { return std::chrono::milliseconds(slowestMs_.load()); }
  // What the slowest call asked and when, for the failure's message.
  std::string SlowestCall() const {
    std::lock_guard lock(mutex_);
    return slowestCall_;
  }
  int Answered() const { return answered_; }
  int Unanswered() const { return unanswered_; }

 private:
  bool Ask(const std::string& code) {
    if (!client_.Send(platform::MakeCall("GetInfo", {code}))) return false;
    const auto sent = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - sent < 20s) {
      auto packet = client_.Receive(200ms);
      if (!packet && client_.HungUp()) return false;
      if (packet && packet->kind == platform::BusKind::Reply) return true;
    }
    return false;
  }

  void Run() {
    // Labels read from the player: the position and the rates.
    const char* codes[] = {"currenttracktime", "khz", "kbps", "status"};
    for (size_t i = 0; !stop_; ++i) {
      const auto sent = std::chrono::steady_clock::now();
      const bool replied = Ask(codes[i % 4]);
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
      if (!replied) {
        ++unanswered_;
        break;
      }
      ++answered_;
      if (took.count() > slowestMs_) {
        slowestMs_ = took.count();
        std::lock_guard lock(mutex_);
        slowestCall_ = std::string(codes[i % 4]) + ", asked " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(sent - begun_).count()) +
                       " ms after the first call";
      }
      std::this_thread::sleep_for(50ms);
    }
  }

  platform::BusClient client_;
  bool connected_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<long long> slowestMs_{0};
  std::atomic<int> answered_{0};
  std::atomic<int> unanswered_{0};
  std::chrono::steady_clock::time_point begun_;
  mutable std::mutex mutex_;
  std::string slowestCall_;
  std::thread thread_;
};

// A FIFO the file output writes into; a reader comes only after kHold and
// then takes everything written, by each writer in turn, until the end.
class LateReader {
 public:
  explicit LateReader(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  }
  ~LateReader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void StartAfterHold() {
    thread_ = std::thread([this] {
      const auto until = std::chrono::steady_clock::now() + kHold;
      while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
      const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return;
      // Held open throughout, so that each new writer opens at once.
      char buffer[65536];
      while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) bytes_ += n;
        else std::this_thread::sleep_for(20ms);  // no writer now
      }
      ::close(fd);
    });
  }
  long long Bytes() const { return bytes_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> bytes_{0};
  std::thread thread_;
};

// A sound server's socket that takes each connection, answers nothing and
// hangs up kHold later.
class SilentSoundServer {
 public:
  explicit SilentSoundServer(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd_ < 0 || path.size() >= sizeof address.sun_path) throw std::runtime_error("no socket for " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("cannot listen on " + path);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentSoundServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int Connections() const { return connections_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0) continue;
      ++connections_;
      const auto until = std::chrono::steady_clock::now() + kHold;
      while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
      ::close(peer);
    }
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A yellow pixel of the error screen's title anywhere in the frame.
bool ShowsTheErrorTitle(const platform::Surface& frame) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const uint32_t p = frame.Pixel(x, y);
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60) return true;
    }
  return false;
}

class SlowAudioOutputSystem : public ::testing::Test {
 protected:
  // Starts the program with a list of three songs and mpv.conf's lines.
  void StartWith(const std::string& mpvConf) {
    ProgramLauncher::Options options;
    options.ini = "winamppath=" + p.File("wa/") + "\r\n";
    p.Prepare(options);
    // The fixture's screens shown on 800 x 480, where the error screen's
    // texts are large enough to find in the frame.
    std::ofstream(p.File("skin/general.ini"), std::ios::trunc)
        << "originalwidth=80\r\noriginalheight=48\r\nshowwidth=800\r\nshowheight=480\r\n";
    std::string list;
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
      list += p.dir.Write(std::string("music/") + name, WavBytes(4000)) + "\r\n";
    p.dir.Write("wa/winamp.m3u", list);
    std::ofstream(p.ConfigFolder() + "/mpv.conf", std::ios::trunc) << mpvConf;
    ASSERT_TRUE(p.Start(options)) << p.LogText();
  }

  // Sends "play" and waits until it has run, then times the bus from there:
  // the player's library and handle open at the first play (or when the
  // library's load after the start ends), which is no wait on the output.
  void PlayAndSettle(BusProber& prober) {
    ASSERT_EQ(p.Send({"play"}), 0);
    ASSERT_TRUE(p.WaitForLog("Executing: play")) << p.LogText();
    ASSERT_TRUE(prober.AskOnce());
    prober.Start();
  }

  // Waits until the log holds count lines starting with prefix.
  bool WaitForLines(const std::string& prefix, size_t count, std::chrono::seconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (p.LogStarting(prefix).size() < count && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    return p.LogStarting(prefix).size() >= count;
  }

  ProgramLauncher p;
};

TEST_F(SlowAudioOutputSystem, AnOutputThatOpensAfterSecondsKeepsTheBusAnsweredAndThenPlays) {
  LateReader reader(p.File("sound.fifo"));
  StartWith("ao=pcm\nao-pcm-file=" + p.File("sound.fifo") + "\n");
  BusProber prober(p.BusPath());
  ASSERT_TRUE(prober.Connected());

  PlayAndSettle(prober);
  reader.StartAfterHold();
  // Stopped and started again while mpv still waits on the output.
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(p.Send({"stop"}), 0);
  ASSERT_EQ(p.Send({"play"}), 0);
  // The song plays once the reader takes the sound: the output writes it.
  const auto until = std::chrono::steady_clock::now() + kHold + 20s;
  while (reader.Bytes() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(500ms);
  prober.Stop();

  EXPECT_GT(reader.Bytes(), 0) << "the song never played into the output";
  EXPECT_EQ(prober.Unanswered(), 0);
  EXPECT_GT(prober.Answered(), 10) << "too few calls to cover the wait";
  EXPECT_LT(prober.Slowest(), kAnswerBound) << "the bus waited on the player: " << prober.SlowestCall();
  EXPECT_TRUE(p.LogStarting("ERROR: PLAYER: ").empty()) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(SlowAudioOutputSystem, AnOutputThatFailsAfterSecondsKeepsTheBusAnsweredAndIsShownOnce) {
  SilentSoundServer server(p.File("pulse.sock"));
  StartWith("ao=pulse\npulse-host=unix:" + p.File("pulse.sock") + "\n");
  BusProber prober(p.BusPath());
  ASSERT_TRUE(prober.Connected());

  PlayAndSettle(prober);
  ASSERT_TRUE(WaitForLines("ERROR: PLAYER: ", 1, kHold + 30s)) << p.LogText();
  std::this_thread::sleep_for(500ms);
  prober.Stop();
  EXPECT_GE(server.Connections(), 1) << "the output never reached the server";
  EXPECT_EQ(prober.Unanswered(), 0);
  EXPECT_GT(prober.Answered(), 10) << "too few calls to cover the wait";
  EXPECT_LT(prober.Slowest(), kAnswerBound) << "the bus waited on the player: " << prober.SlowestCall();

  const auto error = p.LogStarting("ERROR: PLAYER: ");
  ASSERT_EQ(error.size(), 1u) << p.LogText();
  EXPECT_NE(error[0].find("the audio output \"pulse\" does not open"), std::string::npos) << error[0];
  // The reason is on the screen, and the player shows it stopped.
  auto frame = p.FrameWhen(ShowsTheErrorTitle);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsTheErrorTitle(*frame)) << "no error screen";
  EXPECT_EQ(p.WrittenWhen("writetofile;labels.txt;status", "labels.txt", 1, "STOP"), "STOP");

  // A touch closes it; the next song that cannot play logs again but does
  // not bring the screen back.
  ASSERT_EQ(p.Send({"--input", "down 400 240", "--input", "up 400 240"}), 0);
  frame = p.FrameWhen([](const platform::Surface& f) { return !ShowsTheErrorTitle(f); });
  ASSERT_TRUE(frame);
  ASSERT_FALSE(ShowsTheErrorTitle(*frame)) << "the touch did not close the error screen";
  ASSERT_EQ(p.Send({"next"}), 0);
  ASSERT_EQ(p.Send({"play"}), 0);
  ASSERT_TRUE(WaitForLines("ERROR: PLAYER: ", 2, kHold + 30s)) << p.LogText();
  std::this_thread::sleep_for(1s);  // time for a screen to come up
  frame = p.Frame();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(ShowsTheErrorTitle(*frame)) << "the error screen came again for the second song";
  EXPECT_EQ(p.Stop(), 0);
}

// The program's short sounds ("playsound;") go through a player of their
// own on the same output: a sound asked for while the one before still
// waits on the output starts without the bus waiting.
TEST_F(SlowAudioOutputSystem, SoundsAskedForWhileTheOutputWaitsKeepTheBusAnswered) {
  SilentSoundServer server(p.File("pulse.sock"));
  StartWith("ao=pulse\npulse-host=unix:" + p.File("pulse.sock") + "\n");
  const std::string sound = p.dir.Write("sounds/beep.wav", WavBytes(4000));
  BusProber prober(p.BusPath());
  ASSERT_TRUE(prober.Connected());

  ASSERT_EQ(p.Send({"playsound;" + sound}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: playsound;" + sound)) << p.LogText();
  ASSERT_TRUE(prober.AskOnce());
  prober.Start();
  // The first sound's output is waiting on the server now; more sounds and
  // a stop come while it waits.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (server.Connections() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  ASSERT_GE(server.Connections(), 1) << "the sound's output never reached the server";
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(p.Send({"playsound;" + sound}), 0);
    std::this_thread::sleep_for(300ms);
  }
  std::this_thread::sleep_for(kHold);
  prober.Stop();
  EXPECT_EQ(prober.Unanswered(), 0);
  EXPECT_GT(prober.Answered(), 10) << "too few calls to cover the wait";
  EXPECT_LT(prober.Slowest(), kAnswerBound) << "the bus waited on the sound player: " << prober.SlowestCall();
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
