#pragma once
// The real program for system tests, headless in a scratch folder of its
// own: the runtime folder (mode 0700), a second runtime folder below its
// own TMPDIR, a home, no display, system and session bus addresses that
// lead nowhere, the player's sound to mpv's null output. Nothing reaches the
// developer's desktop or session.
//
// The phone link's port is one of the launcher's own (DW_PHONE_PORT), on
// which nothing listens: a phone program the user runs on the default port
// is never taken for the program's. A test of the phone names its own.
//
// Two layouts, as a user's machine has them:
//  - ProgramFolder: the program linked into the scratch folder beside a
//    dw.ini ("Legacy": settings, debug.txt and caches in that folder);
//  - Home: the program from the build folder, its dw.ini in the home's
//    Documents/Dashwright/Config/, debug.txt in Documents/Dashwright/.
//
//   ProgramLauncher p;
//   ASSERT_TRUE(p.Start());                 // waits for the main menu
//   EXPECT_EQ(p.Send({"load;second.skin"}), 0);
//   p.WaitForLog("Executing: load;second.skin");
//   auto frame = p.Frame();
//   EXPECT_EQ(p.Stop(), 0);
//
// Prepare() writes the folder without starting, for a test that edits the
// copied skin or the dw.ini first; Launch() starts without waiting for the
// bus, Run() starts and waits for the end.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bus/BusClient.h"
#include "platform/pictures/Picture.h"
#include "support/Patience.h"
#include "support/Processes.h"
#include "support/SocketPeer.h"
#include "support/TempDir.h"

namespace dw::test {

class ProgramLauncher {
 public:
  enum class Layout { ProgramFolder, Home };
  struct Options {
    Layout layout = Layout::ProgramFolder;
    // Copied into the scratch folder's "skin/" (the fixture skin by default),
    // which dw.ini's skinpath names.
    std::string skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/bus";
    // More dw.ini lines (each ending in CR LF), after skinpath and debugmode.
    std::string ini;
    // Pointer, key and frame input over the bus (DW_BUS_INPUT=1).
    bool busInput = true;
    std::vector<std::string> args;
    // More environment entries, "NAME=value"; one of a name already set
    // (DW_DISPLAY, LANG, ...) takes its place, a bare "NAME" unsets it.
    std::vector<std::string> env;
    // The program started in place of the build's dashwright (an installed
    // one, or a script that ends in it), in either layout.
    std::string program;
  };

  ProgramLauncher() { ::chmod(dir.Path().c_str(), 0700); }
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;
  // A program still running when the test ends is killed, never left behind,
  // and so is what it started and left running (a program killed by the
  // test cannot end its phone program).
  ~ProgramLauncher() {
    Kill();
    if (pid_ > 0) ::kill(-pid_, SIGKILL);
    PassOnSanitizerReport();
  }

  // Told the sanitizer report a program of a sanitizer build left in its
  // stderr (a leak found at its end, a memory fault, undefined behaviour):
  // the tests fail on it (support/SanitizerReportCheck.cpp); in a program
  // that sets nothing, such as a benchmark, it goes unheard.
  static std::function<void(const std::string& report)>& SanitizerReportHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
  }
  // The run under way (or, before the first, the next) is meant to leave a
  // report: the leak check's own test.
  void ExpectSanitizerReport() { reportExpected_ = true; }
  // The sanitizer's report in the program's stderr, from its first line
  // (at most 8 KiB); empty when there is none.
  std::string SanitizerReport() const {
    const std::string err = dir.Read("stderr.txt");
    size_t first = std::string::npos;
    for (const char* start : {"ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"})
      first = std::min(first, err.find(start));
    if (first == std::string::npos) return {};
    first = err.rfind('\n', first);
    first = first == std::string::npos ? 0 : first + 1;
    return err.substr(first, 8192);
  }

  std::string Folder() const { return dir.Path(); }
  std::string File(const std::string& name) const { return dir / name; }
  std::string Home() const { return dir / "home"; }
  // Where settings, and debug.txt, lie in the layout prepared.
  std::string ConfigFolder() const {
    return layout_ == Layout::Home ? dir / "home/Documents/Dashwright/Config" : dir / "";
  }
  std::string DataFolder() const {
    return layout_ == Layout::Home ? dir / "home/Documents/Dashwright" : dir / "";
  }
  // Where resume.ini and the other caches lie: the program folder itself
  // in the program-folder layout.
  std::string CacheFolder() const { return layout_ == Layout::Home ? DataFolder() + "/Cache" : Folder(); }
  std::string DebugLogFile() const { return DataFolder() + "/debug.txt"; }
  std::string IniFile() const { return ConfigFolder() + "/dw.ini"; }
  std::string BusPath() const { return dir / "run/dashwright/bus"; }
  pid_t Pid() const { return pid_; }

  // Writes the scratch folder for options (once; a later start keeps what a
  // test changed in it).
  void Prepare(const Options& options) {
    if (prepared_) return;
    prepared_ = true;
    layout_ = options.layout;
    std::filesystem::create_directories(dir / "skin");
    if (!options.skin.empty())
      std::filesystem::copy(options.skin, dir / "skin", std::filesystem::copy_options::recursive |
                                                           std::filesystem::copy_options::overwrite_existing);
    for (const char* folder : {"run", "tmp", "home"}) std::filesystem::create_directories(dir / folder);
    ::chmod((dir / "run").c_str(), 0700);
    std::filesystem::create_directories(DataFolder() + "/Cache");
    std::filesystem::create_directories(ConfigFolder());
    WriteFile(IniFile(), "skinpath=" + dir / "skin/" + "\r\ndebugmode=true\r\n" + options.ini);
    WriteFile(ConfigFolder() + "/mpv.conf", "ao=null\n");  // the player stays silent
    if (layout_ == Layout::ProgramFolder && !std::filesystem::exists(dir / "dashwright")) {
      // The program folder is where the binary lies: a link where it can be,
      // else a copy.
      std::error_code ec;
      std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dashwright", dir / "dashwright", ec);
      if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dashwright", dir / "dashwright");
      // As built, the weather pictures lie in the program's folder.
      std::filesystem::create_directory_symlink(std::string(DW_BINARY_DIR) + "/weather", dir / "weather", ec);
    }
  }

  // Starts the program and waits (at most limit) until its bus answers,
  // which it does from the main menu on.
  bool Start() { return Start(Options()); }
  bool Start(const Options& options, std::chrono::milliseconds limit = Patience()) {
    if (!Launch(options)) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Answers(end)) return true;
      if (Ended(std::chrono::milliseconds(20))) return false;
    }
    return false;
  }

  // Whether the program answers a packet on its bus before deadline. The
  // socket listens during the start-up already, so a connect() alone says
  // little; the answer comes only once the main menu is composed and the
  // loop runs. The packet is a text for the main window with dwData 0,
  // which runs nothing and writes no log line.
  bool Answers(std::chrono::steady_clock::time_point deadline) {
    platform::BusClient probe;
    if (!probe.Connect(BusPath())) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    return probe.Request(platform::MakeCopyData("Dashwright", 0, "probe"), left) == platform::BusClient::Result::Acked;
  }

  // Starts the program and returns at once. Its stdout and stderr go to
  // stdout.txt and stderr.txt in the scratch folder.
  bool Launch(const Options& options) {
    Prepare(options);
    Kill();  // one program at a time: one still running is ended first
    PassOnSanitizerReport();  // the last run's stderr is written over
    std::vector<std::string> env = Environment();
    if (options.busInput) SetEnv(env, "DW_BUS_INPUT=1");
    for (const std::string& entry : options.env) SetEnv(env, entry);
    const std::string program = !options.program.empty()       ? options.program
                                : layout_ == Layout::Home ? std::string(DW_BINARY_DIR) + "/dashwright"
                                                          : dir / "dashwright";
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    status_.reset();
    // A group of its own: what the program starts (the phone program of the
    // first dw.ini, a "run;" program) goes with it when the test ends.
    pid_ = Spawn(args, env, dir / "stdout.txt", dir / "stderr.txt", -1, true);
    return pid_ > 0;
  }

  // Starts the program and waits for its end: its exit status, -1 when it
  // did not start, did not end within limit (it is killed then) or died by
  // a signal.
  int Run(const Options& options, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    if (!Launch(options)) return -1;
    const int status = WaitForExit(limit);
    if (!status_) Kill();
    return status;
  }

  // The environment of the program and of dwsend: the scratch folder's,
  // the test's ALSA configuration, and the sanitizers' options of the test run (a sanitizer build reports
  // in the child as it does in the tests).
  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {"HOME=" + dir / "home",
            "XDG_RUNTIME_DIR=" + dir / "run",
            "TMPDIR=" + dir / "tmp",
            "DW_DISPLAY=headless",
            "DW_FRAME_FILE=" + dir / "frame.png",
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + dir / "no-such-bus",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir / "no-such-bus",
            "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8",
            "DW_PHONE_PORT=" + std::to_string(phonePort_)};
    // The test's ALSA configuration too: the program's mixer then finds the
    // test's device, or none, never this machine's sound card.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ALSA_CONFIG_PATH"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
  }

  // The same, with more entries, each in place of one of the same name.
  std::vector<std::string> Environment(const std::vector<std::string>& more) const {
    std::vector<std::string> env = Environment();
    for (const std::string& entry : more) SetEnv(env, entry);
    return env;
  }

  // Runs dwsend with args; its exit status (-1 when it did not end within
  // a minute: it ends once the program has taken the packet). Its standard
  // output goes to *out when given.
  int Send(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwsend"};
    a.insert(a.end(), args.begin(), args.end());
    const pid_t pid = Spawn(a, Environment(), dir / "dwsend.out", dir / "dwsend.err");
    if (pid <= 0) return -1;
    bool ended = false;
    const int status = WaitExit(pid, Patience(), &ended);
    if (!ended) {
      ::kill(pid, SIGKILL);
      WaitExit(pid, std::chrono::seconds(10));
    }
    if (out) *out = dir.Read("dwsend.out");
    return status;
  }

  // The debug log's texts, without their date stamps.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    const std::string all = LogText();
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
  // The whole debug log as written ("" when there is none).
  std::string LogText() const {
    std::ifstream in(DebugLogFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> LogStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : Log())
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
  // Waits until a log text equals line (at most limit).
  bool WaitForLog(const std::string& line, std::chrono::milliseconds limit = Patience()) const {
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
    const auto end = std::chrono::steady_clock::now() + Patience();
    while (!std::filesystem::exists(dir / "frame.png") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto load = platform::LoadPicture(dir / "frame.png", platform::PictureMode::Alpha);
    if (!load.Ok()) return std::nullopt;
    return std::move(load.picture);
  }

  // The frame once check holds for it (asked again every `every` for at
  // most a minute), else the last frame taken.
  std::optional<platform::Surface> FrameWhen(const std::function<bool(const platform::Surface&)>& check,
                                             std::chrono::milliseconds every = std::chrono::milliseconds(100)) {
    std::optional<platform::Surface> frame;
    const auto end = std::chrono::steady_clock::now() + Patience();
    do {
      frame = Frame();
      if (frame && check(*frame)) break;
      std::this_thread::sleep_for(every);
    } while (std::chrono::steady_clock::now() < end);
    return frame;
  }

  // Waits (at most limit) until the program has settled after its start,
  // for a test that takes a baseline of its memory, descriptors or time:
  // it answers the bus (Start waited for that), has composed its first
  // frame, and its player has opened mpv (a thread of mpv's runs), which it
  // does once the library it loads on a thread of its own after the first
  // screen is in: that load alone adds some 25 MB and a dozen descriptors.
  bool WaitSettled(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    if (!Answers(end) || !Frame()) return false;
    while (!RunsThreadOf("mpv/")) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Whether one of the program's threads has a name starting with prefix.
  bool RunsThreadOf(const std::string& prefix) const {
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      if (std::getline(comm, name) && name.starts_with(prefix)) return true;
    }
    return false;
  }

  // What command (a "writetofile;file;…||addtofile;file;…" chain of `lines`
  // label lines) writes to file, its lines joined by " ", once it reads
  // wanted (asked again for at most a minute); else what it read last.
  std::string WrittenWhen(const std::string& command, const std::string& file, size_t lines,
                          const std::string& wanted) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + Patience();
    do {
      std::filesystem::remove(dir / file);
      text.clear();
      if (Send({command}) != 0) return "dwsend failed";
      for (int i = 0; i < 100 && static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) < lines; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = dir.Read(file);
      }
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      for (size_t crlf; (crlf = text.find("\r\n")) != std::string::npos;) text.replace(crlf, 2, " ");
      if (text == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return text;
  }

  // Bytes the program has read so far (the rchar of /proc/<pid>/io); -1
  // when it cannot be told.
  long long BytesRead() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return -1;
  }

  bool Signal(int sig) const { return pid_ > 0 && !status_ && ::kill(pid_, sig) == 0; }

  // Asks the program to close and waits for its exit status; a program
  // that does not end within limit is killed (-1).
  int Stop(std::chrono::milliseconds limit = Patience()) {
    if (pid_ <= 0 || status_) return -1;
    Send({"--close"});
    const int status = WaitForExit(limit);
    if (!status_) Kill();
    return status;
  }
  // Waits for the program to end by itself: its exit status, -1 when it
  // runs on after limit (see Ended) or died by a signal.
  int WaitForExit(std::chrono::milliseconds limit) {
    if (!Ended(limit)) return -1;
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
  }
  // Whether the program has ended, waiting at most limit for it.
  bool Ended(std::chrono::milliseconds limit = std::chrono::milliseconds(0)) {
    if (pid_ <= 0) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) status_ = status;
      else if (done < 0 || std::chrono::steady_clock::now() >= end) break;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_.has_value();
  }

  TempDir dir;

 private:
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Sets "NAME=value" in env in place of an entry of the same name; a bare
  // "NAME" takes that entry out.
  static void SetEnv(std::vector<std::string>& env, const std::string& entry) {
    const bool unset = entry.find('=') == std::string::npos;
    const std::string name = unset ? entry + "=" : entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    if (!unset) env.push_back(entry);
  }
  void Kill() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      Ended(std::chrono::seconds(10));
    }
  }
  void PassOnSanitizerReport() {
    if (pid_ <= 0 || std::exchange(reportExpected_, false)) return;
    const std::string report = SanitizerReport();
    if (!report.empty() && SanitizerReportHook()) SanitizerReportHook()(report);
  }

  const int phonePort_ = ClosedLoopbackPort();
  Layout layout_ = Layout::ProgramFolder;
  bool prepared_ = false;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool reportExpected_ = false;
};

}  // namespace dw::test
