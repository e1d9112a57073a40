// dwsend: talks to the running Dashwright over the local bus.
//
//   dwsend [--to TITLE] [--data N] [--raw] TEXT    send TEXT and a terminating zero
//                                                  (--raw: none) to the window TITLE
//                                                  (default "Dashwright"), dwData N (1)
//   dwsend --as CAPTION [--class C] --wait SECONDS [TEXT]
//                                                  be a window: print each text it
//                                                  receives, one a line, for SECONDS,
//                                                  and what the program does to it
//                                                  ("@show", "@hide", "@close",
//                                                  "@move X Y W H", "@topmost 1|0",
//                                                  "@opacity ALPHA CLICKTHROUGH",
//                                                  "@keys TEXT", "@foreground")
//   dwsend --close                                 ask the program to close
//   dwsend --input 'down X Y' [--input ...] [--pace MS]
//                                                  pointer and key input (the program
//                                                  must run with DW_BUS_INPUT=1):
//                                                  down|move|up X Y [BUTTON [SHIFT]],
//                                                  keydown|keyup CODE [SHIFT],
//                                                  keypress CHARCODE (a typed character),
//                                                  fscommand INDEX COMMAND [PARAMETER] (movie
//                                                  INDEX of the current screen sends COMMAND),
//                                                  frame
//
// Exit status: 0 every packet was answered, 1 no running copy, 2 usage or a
// text too long for one packet, 3 no answer within 5 s (or the program
// closed the connection), 4 busy: the program serves as many programs as
// it can (none of them idle) and refused this one.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusClient.h"
#include "shell/ModCom.h"
#include "startup/frmCOM.h"

namespace {

using dw::platform::BusClient;
using dw::platform::BusInputAction;
using dw::platform::BusPacket;

constexpr auto kAnswerWait = std::chrono::seconds(5);

// Exit statuses past the usage error.
constexpr int kNoAnswer = 3;
constexpr int kBusy = 4;

int Usage(const std::string& why) {
  std::cerr << "dwsend: " << why << "\n"
            << "usage: dwsend [--to TITLE] [--data N] [--raw] [--as CAPTION [--class C] --wait SECONDS]\n"
            << "              [--input 'down X Y' ...] [--pace MS] [--close] [TEXT]\n";
  return 2;
}

bool ParseInt(const std::string& s, long long low, long long high, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

// "fscommand 1 load;second.skin": the command is one word, the parameter
// the rest of the line.
bool ParseMovieCommand(std::istringstream& in, BusPacket& packet) {
  std::string index, command, parameter;
  long long movie = 0;
  if (!(in >> index >> command) || !ParseInt(index, INT32_MIN, INT32_MAX, movie)) return false;
  std::getline(in >> std::ws, parameter);
  packet = dw::platform::MakeMovieCommand(static_cast<int32_t>(movie), command, parameter);
  return true;
}

// "down 10 20", "keydown 13 1", "keypress 34", "frame" ...
bool ParseInput(const std::string& line, BusPacket& packet) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "fscommand") return ParseMovieCommand(in, packet);
  std::vector<long long> n;
  std::string item;
  while (in >> item) {
    long long v = 0;
    if (!ParseInt(item, INT32_MIN, INT32_MAX, v)) return false;
    n.push_back(v);
  }
  auto at = [&](std::size_t i) { return i < n.size() ? static_cast<int32_t>(n[i]) : 0; };
  if (word == "down" || word == "move" || word == "up") {
    if (n.size() < 2 || n.size() > 4) return false;
    const auto action = word == "down" ? BusInputAction::PointerDown
                        : word == "move" ? BusInputAction::PointerMove
                                         : BusInputAction::PointerUp;
    packet = dw::platform::MakeInput(action, at(0), at(1), at(2), at(3));
    return true;
  }
  if (word == "keydown" || word == "keyup") {
    if (n.empty() || n.size() > 2) return false;
    packet = dw::platform::MakeInput(word == "keydown" ? BusInputAction::KeyDown : BusInputAction::KeyUp, at(0), 0, 0,
                                     at(1));
    return true;
  }
  if (word == "keypress") {
    if (n.size() != 1) return false;
    packet = dw::platform::MakeInput(BusInputAction::KeyPress, at(0), 0);
    return true;
  }
  if (word == "frame" && n.empty()) {
    packet = dw::platform::MakeInput(BusInputAction::Frame, 0, 0);
    return true;
  }
  return false;
}

void PrintText(const BusPacket& packet) {
  std::fwrite(packet.bytes.data(), 1, packet.bytes.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string to = dw::kMainWindowCaption, caption, className = "dwsend", text;
  bool raw = false, haveText = false, close = false, announce = false;
  long long dwData = 1, waitSeconds = -1, paceMs = 0;
  std::vector<BusPacket> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--to") {
      if (!value(to)) return Usage("--to needs a title");
    } else if (a == "--data") {
      if (!value(v) || !ParseInt(v, INT32_MIN, INT32_MAX, dwData)) return Usage("--data needs a 32-bit number");
    } else if (a == "--raw") {
      raw = true;
    } else if (a == "--as") {
      if (!value(caption)) return Usage("--as needs a caption");
      announce = true;
    } else if (a == "--class") {
      if (!value(className)) return Usage("--class needs a class name");
    } else if (a == "--wait") {
      if (!value(v) || !ParseInt(v, 0, 86400, waitSeconds)) return Usage("--wait needs seconds (0 to 86400)");
    } else if (a == "--close") {
      close = true;
    } else if (a == "--input") {
      BusPacket packet;
      if (!value(v) || !ParseInput(v, packet)) return Usage("--input needs 'down|move|up X Y [BUTTON [SHIFT]]', 'keydown|keyup CODE [SHIFT]', "
                     "'keypress CHARCODE', 'fscommand INDEX COMMAND [PARAMETER]' or 'frame'");
      if (dw::platform::EncodeBusPacket(packet).size() > dw::platform::kBusMaxPacket) {
        std::cerr << "dwsend: one packet holds at most " << dw::platform::kBusMaxPacket << " bytes\n";
        return 2;
      }
      inputs.push_back(packet);
    } else if (a == "--pace") {
      if (!value(v) || !ParseInt(v, 0, 60000, paceMs)) return Usage("--pace needs milliseconds (0 to 60000)");
    } else if (a == "--") {
      if (i + 1 < argc) {
        text = argv[++i];
        haveText = true;
      }
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else if (!haveText) {
      text = a;
      haveText = true;
    } else {
      return Usage("only one TEXT");
    }
  }
  if (announce != (waitSeconds >= 0)) return Usage("--as and --wait go together");
  if (!haveText && !close && inputs.empty() && !announce) return Usage("nothing to send");

  BusPacket copy;
  if (haveText) {
    copy = dw::platform::MakeCopyData(to, static_cast<int32_t>(dwData), raw ? text : text + std::string(1, '\0'));
    if (dw::platform::EncodeBusPacket(copy).size() > dw::platform::kBusMaxPacket) {
      std::cerr << "dwsend: the text is " << text.size() << " bytes; one packet holds at most "
                << dw::platform::kBusMaxPacket << " bytes with its title\n";
      return 2;
    }
  }

  BusClient client;
  std::string why;
  if (!client.Connect(dw::BusSocketPath(), &why)) {
    std::cerr << "dwsend: no running copy of Dashwright (" << why << ")\n";
    return 1;
  }
  // 0 when answered, else the exit status.
  auto request = [&](const BusPacket& packet) {
    const BusClient::Result r = client.Request(packet, kAnswerWait, PrintText);
    switch (r) {
      case BusClient::Result::Acked: return 0;
      case BusClient::Result::Busy:
        std::cerr << "dwsend: busy: Dashwright serves as many programs as it can; try again later\n";
        return kBusy;
      case BusClient::Result::TimedOut: std::cerr << "dwsend: no answer within 5 s\n"; return kNoAnswer;
      case BusClient::Result::Closed: break;
    }
    std::cerr << "dwsend: the program closed the connection\n";
    return kNoAnswer;
  };
  if (announce)
    if (const int status = request(dw::platform::MakeAnnounce(className, caption))) return status;
  if (haveText)
    if (const int status = request(copy)) return status;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i > 0 && paceMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
    if (const int status = request(inputs[i])) return status;
  }
  if (close)
    if (const int status = request(dw::platform::MakeClose())) return status;

  if (announce) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      auto packet = client.Receive(left);
      if (!packet) {
        if (client.HungUp()) break;
        continue;
      }
      if (packet->kind == dw::platform::BusKind::Action) {
        PrintText(*packet);
        continue;
      }
      if (packet->kind != dw::platform::BusKind::CopyData) continue;
      client.Send(dw::platform::MakeAck(1));
      PrintText(*packet);
    }
  }
  return 0;
}
