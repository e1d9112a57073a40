#pragma once
// The real program for system tests, headless in a scratch program folder
// of its own: Legacy mode (a dw.ini beside it), its skin copied in, the
// runtime folder (mode 0700) inside, no display, a system bus address that
// leads nowhere. Driven through dwsend; its debug log and composed frame are
// read back. Nothing reaches the developer's desktop or session.
//
//   ProgramLauncher p;
//   ASSERT_TRUE(p.Start());                 // waits for the main menu
//   EXPECT_EQ(p.Send({"load;second.skin"}), 0);
//   p.WaitForLog("Executing: load;second.skin");
//   auto frame = p.Frame();
//   EXPECT_EQ(p.Stop(), 0);
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/BusClient.h"
#include "platform/Picture.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace dw::test {

class ProgramLauncher {
 public:
  struct Options {
    // Copied into the program folder's "skin/" (the fixture skin by default).
    std::string skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/bus";
    // Pointer, key and frame input over the bus (DW_BUS_INPUT=1).
    bool busInput = true;
    std::vector<std::string> args;
    // More dw.ini lines, each ended by CR LF, behind the launcher's own.
    std::vector<std::string> iniLines;
  };

  ProgramLauncher() { ::chmod(dir.Path().c_str(), 0700); }
  ~ProgramLauncher() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      WaitExit(pid_, std::chrono::seconds(10));
    }
  }

  std::string Folder() const { return dir.Path(); }
  std::string File(const std::string& name) const { return dir / name; }
  pid_t Pid() const { return pid_; }

  // Starts the program and waits (at most limit) until its bus answers,
  // which it does from the main menu on.
  bool Start() { return Start(Options()); }
  bool Start(const Options& options, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    std::filesystem::create_directories(dir / "skin");
    std::filesystem::copy(options.skin, dir / "skin", std::filesystem::copy_options::recursive |
                                                         std::filesystem::copy_options::overwrite_existing);
    std::string ini = "skinpath=" + dir / "skin/" + "\r\ndebugmode=true\r\n";
    for (const std::string& line : options.iniLines) ini += line + "\r\n";
    dir.Write("dw.ini", ini);
    std::filesystem::create_directories(dir / "run");
    std::filesystem::create_directories(dir / "home");
    ::chmod((dir / "run").c_str(), 0700);
    const std::string program = dir / "dashwright";
    std::error_code ec;
    if (!std::filesystem::exists(program)) {
      // The program folder is where the binary lies: a link where it can be,
      // else a copy.
      std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dashwright", program, ec);
      if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dashwright", program);
    }
    std::vector<std::string> env = Environment();
    if (options.busInput) env.push_back("DW_BUS_INPUT=1");
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    pid_ = Spawn(args, env, dir / "stdout.txt", dir / "stderr.txt");
    if (pid_ <= 0) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      platform::BusClient probe;
      if (probe.Connect(BusPath())) return true;
      bool ended = false;
      WaitExit(pid_, std::chrono::milliseconds(20), &ended);
      if (ended) {
        pid_ = -1;
        return false;
      }
    }
    return false;
  }

  // The environment of the program and of dwsend.
  std::vector<std::string> Environment() const {
    return {"HOME=" + dir / "home", "XDG_RUNTIME_DIR=" + dir / "run", "DW_DISPLAY=headless",
            "DW_FRAME_FILE=" + dir / "frame.png", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + dir / "no-such-bus",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir / "no-such-bus", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
  }
  std::string BusPath() const { return dir / "run/dashwright/bus"; }

  // Runs dwsend with args; its exit status (-1 when it did not end within
  // 30 s). Its standard output goes to *out when given.
  int Send(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwsend"};
    a.insert(a.end(), args.begin(), args.end());
    const pid_t pid = Spawn(a, Environment(), dir / "dwsend.out", dir / "dwsend.err");
    if (pid <= 0) return -1;
    const int status = WaitExit(pid, std::chrono::seconds(30));
    if (out) *out = dir.Read("dwsend.out");
    return status;
  }

  // The debug log's texts, without their date stamps.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    std::string all = dir.Read("debug.txt");
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t sep = line.find(": ");
      out.push_back(sep == std::string::npos ? line : line.substr(sep + 2));
      start = end + 1;
    }
    return out;
  }
  std::vector<std::string> LogStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : Log())
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
  // Waits until a log text equals line (at most limit).
  bool WaitForLog(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      for (auto& l : Log())
        if (l == line) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // The composed frame now, as the program writes it when asked.
  std::optional<platform::Surface> Frame() {
    std::filesystem::remove(dir / "frame.png");
    if (Send({"--input", "frame"}) != 0) return std::nullopt;
    // Input is answered before it runs: the file appears (whole, it is
    // renamed into place) a moment later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir / "frame.png") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto load = platform::LoadPicture(dir / "frame.png", platform::PictureMode::Alpha);
    if (!load.Ok()) return std::nullopt;
    return std::move(load.picture);
  }

  // Asks the program to close and waits for its exit status; a program
  // that does not end within limit is killed (-1).
  int Stop(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    if (pid_ <= 0) return -1;
    Send({"--close"});
    bool ended = false;
    const int status = WaitExit(pid_, limit, &ended);
    if (!ended) {
      ::kill(pid_, SIGKILL);
      WaitExit(pid_, std::chrono::seconds(10));
    }
    pid_ = -1;
    return ended ? status : -1;
  }
  // Waits for the program to end by itself.
  int WaitForExit(std::chrono::milliseconds limit) {
    bool ended = false;
    const int status = WaitExit(pid_, limit, &ended);
    if (ended) pid_ = -1;
    return ended ? status : -1;
  }

  TempDir dir;

 private:
  pid_t pid_ = -1;
};

}  // namespace dw::test
