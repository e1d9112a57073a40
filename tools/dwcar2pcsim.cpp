// dwcar2pcsim: a car adapter without a car. Started by Dashwright in place
// of car2pc.exe when dw.ini has car2pcsim=true beside usecar2pc=true.
//
//   dwcar2pcsim BUS DISPLAY FIFO
//   dwcar2pcsim --help                prints the usage
//
// It is the window "DWCar2PC" on the bus at BUS, as the adapter program is.
// The head unit's display: the last 200 texts the program sends it ("TI",
// "TR", "TM" lines, a carriage return ending each) are kept, one a line, in
// the file DISPLAY, rewritten at most once a second. The head unit's
// buttons: each line written to the FIFO (made with mode 0600) goes to the
// program as "car2pc;" and the line, so `echo 'TR 006' > FIFO` is "next". A
// line over 256 bytes is cut there. It ends when the program's bus closes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>

#include "platform/bus/BusClient.h"
#include "platform/system/AtomicFile.h"
#include "startup/MainWindow.h"

namespace {

using dw::platform::BusClient;
using dw::platform::BusPacket;
using Clock = std::chrono::steady_clock;

constexpr const char* kAdapterCaption = "DWCar2PC";
constexpr const char* kUsage = "usage: dwcar2pcsim BUS DISPLAY FIFO\n"
                               "       dwcar2pcsim --help\n";
constexpr size_t kDisplayLines = 200;
constexpr size_t kButtonLineBytes = 256;
constexpr auto kDisplayWritePace = std::chrono::seconds(1);
constexpr auto kBusPoll = std::chrono::milliseconds(50);
constexpr auto kAnswerWait = std::chrono::seconds(5);
// The program answers once its main menu is up, which a loaded machine may
// take a while to reach after starting us.
constexpr auto kAnnounceWait = std::chrono::seconds(60);

// The texts the program sent, the newest last.
class HeadUnitDisplay {
 public:
  explicit HeadUnitDisplay(std::string path) : path_(std::move(path)) {}

  // A text may hold several lines; CR or LF ends each, and a trailing zero
  // (the bus's text end) is not part of it.
  void Take(const std::string& bytes) {
    std::string line;
    for (char c : bytes) {
      if (c == '\0') break;
      if (c == '\r' || c == '\n') {
        Keep(std::move(line));
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) Keep(std::move(line));
  }

  // Writes the file when something changed and a second has gone by.
  void WriteWhenDue(bool force = false) {
    if (!changed_ || (!force && Clock::now() - lastWrite_ < kDisplayWritePace)) return;
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    std::string why;
    if (!dw::platform::WriteFileAtomic(path_, text, &why))
      std::cerr << "dwcar2pcsim: cannot write " << path_ << ": " << why << "\n";
    changed_ = false;
    lastWrite_ = Clock::now();
  }

 private:
  void Keep(std::string line) {
    if (line.empty()) return;
    lines_.push_back(std::move(line));
    if (lines_.size() > kDisplayLines) lines_.pop_front();
    changed_ = true;
  }

  std::string path_;
  std::deque<std::string> lines_;
  bool changed_ = false;
  Clock::time_point lastWrite_{};
};

// The head unit's buttons: lines read from the FIFO, each at most 256
// bytes; the rest of a longer line is dropped with one warning.
class ButtonLines {
 public:
  template <typename OnLine>
  void Feed(const char* bytes, size_t count, OnLine&& onLine) {
    for (size_t i = 0; i < count; ++i) {
      const char c = bytes[i];
      if (c == '\n') {
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (!line_.empty()) onLine(line_);
        line_.clear();
        cut_ = false;
      } else if (line_.size() < kButtonLineBytes) {
        line_ += c;
      } else if (!cut_) {
        cut_ = true;
        std::cerr << "dwcar2pcsim: a button line over " << kButtonLineBytes << " bytes was cut\n";
      }
    }
  }

 private:
  std::string line_;
  bool cut_ = false;
};

// Makes the FIFO anew (one left by an earlier run is replaced; anything
// else at the path is left alone) and opens it for reading without waiting
// for a writer. A second, writing descriptor of our own keeps reads from
// seeing an end each time a writer closes. -1 when there is none.
int OpenButtonFifo(const std::string& path, int& keeper) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISFIFO(st.st_mode)) {
      std::cerr << "dwcar2pcsim: " << path << " exists and is no FIFO; no buttons\n";
      return -1;
    }
    ::unlink(path.c_str());
  }
  if (::mkfifo(path.c_str(), 0600) != 0) {
    std::cerr << "dwcar2pcsim: cannot make " << path << ": " << std::strerror(errno) << "; no buttons\n";
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) keeper = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage
              << "\nThe car adapter without a car: the window \"" << kAdapterCaption
              << "\" on the bus at BUS. The head unit's\n"
                 "display (the last texts the program sends it) is kept in the file DISPLAY; each line\n"
                 "written to the FIFO is a button (\"TR 006\" is next). Dashwright starts it when dw.ini has\n"
                 "car2pcsim=true beside usecar2pc=true; it ends when the program's bus closes.\n";
    return 0;
  }
  if (argc != 4) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string busPath = argv[1], fifoPath = argv[3];
  HeadUnitDisplay display(argv[2]);
  BusClient client;
  std::string why;
  if (!client.Connect(busPath, &why)) {
    std::cerr << "dwcar2pcsim: no running copy of Dashwright (" << why << ")\n";
    return 1;
  }
  auto onText = [&](const BusPacket& packet) {
    if (packet.kind == dw::platform::BusKind::CopyData) display.Take(packet.bytes);
  };
  if (client.Request(dw::platform::MakeAnnounce("DWCar2PCSim", kAdapterCaption), kAnnounceWait, onText) !=
      BusClient::Result::Acked) {
    std::cerr << "dwcar2pcsim: the program did not take the window\n";
    return 1;
  }
  int keeper = -1;
  const int fifo = OpenButtonFifo(fifoPath, keeper);
  ButtonLines buttons;
  auto press = [&](const std::string& line) {
    const std::string text = "car2pc;" + line + std::string(1, '\0');
    client.Request(dw::platform::MakeCopyData(dw::kMainWindowCaption, 1, text), kAnswerWait, onText);
  };
  while (!client.HungUp()) {
    if (auto packet = client.Receive(kBusPoll)) {
      if (packet->kind == dw::platform::BusKind::CopyData) {
        client.Send(dw::platform::MakeAck(1));
        display.Take(packet->bytes);
      }
    }
    if (fifo >= 0) {
      char chunk[4096];
      ssize_t n;
      // A bounded share a pass, so a writer that never stops cannot keep
      // the bus unanswered.
      for (int reads = 0; reads < 16 && (n = ::read(fifo, chunk, sizeof chunk)) > 0; ++reads)
        buttons.Feed(chunk, static_cast<size_t>(n), press);
    }
    display.WriteWhenDue();
  }
  display.WriteWhenDue(true);
  if (fifo >= 0) {
    ::close(fifo);
    if (keeper >= 0) ::close(keeper);
    ::unlink(fifoPath.c_str());
  }
  return 0;
}
