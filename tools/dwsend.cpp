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
//   dwsend --sdk METHOD [ARG...]                   call the automation object: texts as
//                                                  they are, Booleans "true"/"false",
//                                                  numbers decimal; prints the result on
//                                                  one line (GetInd: the screen name on
//                                                  a second)
//   dwsend --help                                  print the usage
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
// text too long for one packet, 3 no answer within 30 s (or the program
// closed the connection), 4 busy: the program serves as many programs as
// it can (none of them idle) and refused this one, or the automation
// object answered an error ("error N: text" on stderr).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "extensions/SdkCalls.h"
#include "platform/bus/BusClient.h"
#include "shell/MainWindowHook.h"
#include "startup/MainWindow.h"

namespace {

using dw::platform::BusClient;
using dw::platform::BusInputAction;
using dw::platform::BusPacket;

// The program answers a packet as soon as its loop reads it; a machine
// whose every core is busy has kept it from that for over 5 s.
constexpr auto kAnswerWait = std::chrono::seconds(30);

// Exit statuses past the usage error.
constexpr int kNoAnswer = 3;
constexpr int kBusy = 4;

constexpr const char* kUsage =
    "usage: dwsend [--to TITLE] [--data N] [--raw] [--as CAPTION [--class C] --wait SECONDS]\n"
    "              [--input 'down X Y' ...] [--pace MS] [--close] [TEXT]\n"
    "       dwsend --sdk METHOD [ARG...]\n"
    "       dwsend --help\n";

// The options in a few words, for --help.
constexpr const char* kOptions =
    "\n"
    "Talks to the running Dashwright over its local bus.\n"
    "  TEXT                 a command for the window TITLE (default \"Dashwright\"), as a button runs it\n"
    "  --to TITLE           the window the text is for\n"
    "  --data N             the text's dwData (only 1 runs anything)\n"
    "  --raw                send the text without its terminating zero\n"
    "  --as CAPTION         be a window with that caption (--class its class) and print,\n"
    "  --wait SECONDS         one a line, each text it receives and what is done to it\n"
    "  --input 'ACTION'     pointer and key input (the program runs with DW_BUS_INPUT=1):\n"
    "                         down|move|up X Y [BUTTON [SHIFT]], keydown|keyup CODE [SHIFT],\n"
    "                         keypress CHARCODE, fscommand INDEX COMMAND [PARAMETER], frame\n"
    "  --pace MS            the pause between two inputs\n"
    "  --close              ask the program to close\n"
    "  --sdk METHOD [ARG]   call the automation object (DWlog, Execute, GetInfo, GetInd, MixerCount,\n"
    "                         MixerName, MixerVol, Errscrn) and print its result\n"
    "Exit status: 0 answered, 1 no running copy, 2 usage, 3 no answer within 30 s, 4 busy or an error\n"
    "answered by the automation object.\n";

int Usage(const std::string& why) {
  std::cerr << "dwsend: " << why << "\n" << kUsage;
  return 2;
}

// Asked for, the usage is the answer: on standard output, and a good end.
int Help() {
  std::cout << kUsage << kOptions;
  return 0;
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

// The call of `method` with its arguments given as texts; false, with why,
// when they do not fit its parameters.
bool MakeSdkCall(const std::string& name, const std::vector<std::string>& args, BusPacket& call, std::string& why) {
  const dw::SdkMethod* method = dw::FindSdkMethod(name);
  if (!method) {
    why = "no method " + name + " (DWlog, Execute, GetInfo, GetInd, MixerCount, MixerName, MixerVol, Errscrn)";
    return false;
  }
  if (args.size() > method->parameters.size()) {
    why = std::string(method->name) + " takes at most " + std::to_string(method->parameters.size()) + " arguments";
    return false;
  }
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const dw::SdkParameter& p = method->parameters[i];
    long long n = 0;
    if (p.type == dw::SdkValue::Text) {
      fields.push_back(args[i]);
    } else if (p.type == dw::SdkValue::Boolean) {
      if (args[i] != "true" && args[i] != "false") {
        why = std::string(p.name) + " is \"true\" or \"false\"";
        return false;
      }
      fields.push_back(dw::platform::NumberField(args[i] == "true" ? 1 : 0));
    } else if (ParseInt(args[i], INT32_MIN, INT32_MAX, n)) {
      // The program itself says when a number is too big for the method.
      fields.push_back(dw::platform::NumberField(static_cast<int32_t>(n)));
    } else {
      why = std::string(p.name) + " is a decimal number";
      return false;
    }
  }
  call = dw::platform::MakeCall(method->name, std::move(fields));
  return true;
}

// How long a call may take: a timed error screen its seconds, a command run
// while the caller waits as long as a command may take.
std::chrono::milliseconds SdkAnswerWait(const BusPacket& call) {
  const dw::SdkMethod* method = dw::FindSdkMethod(call.title);
  const std::string name = method ? method->name : "";
  if (name == "Errscrn" && call.fields.size() == 4)
    if (auto seconds = dw::platform::NumberFromField(call.fields[3]); seconds && *seconds > 0)
      return std::chrono::seconds(*seconds) + kAnswerWait;
  if (name == "Execute" && call.fields.size() == 2 && dw::platform::NumberFromField(call.fields[1]).value_or(0))
    return std::chrono::minutes(10);
  return kAnswerWait;
}

// Prints a reply as the user reads it: the result (numbers in decimal),
// then the values handed back, one a line.
int PrintReply(const BusPacket& call, const BusPacket& reply) {
  if (reply.number != 0) {
    std::cerr << "error " << reply.number << ": " << reply.bytes << "\n";
    return kBusy;
  }
  const dw::SdkMethod* method = dw::FindSdkMethod(call.title);
  const bool number = method && (method->result == dw::SdkResultType::Int16 || method->result == dw::SdkResultType::Int32);
  if (number) std::cout << dw::platform::NumberFromField(reply.bytes).value_or(0) << "\n";
  else std::cout << reply.bytes << "\n";
  for (const std::string& back : reply.fields) std::cout << back << "\n";
  return 0;
}

int CallSdk(BusClient& client, const BusPacket& call) {
  if (!client.Send(call)) {
    std::cerr << "dwsend: the program closed the connection\n";
    return kNoAnswer;
  }
  const auto deadline = std::chrono::steady_clock::now() + SdkAnswerWait(call);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      std::cerr << "dwsend: no answer in time\n";
      return kNoAnswer;
    }
    auto packet = client.Receive(left);
    if (!packet) {
      if (client.HungUp()) {
        std::cerr << "dwsend: the program closed the connection\n";
        return kNoAnswer;
      }
      continue;
    }
    if (packet->kind == dw::platform::BusKind::Reply) return PrintReply(call, *packet);
    if (packet->kind == dw::platform::BusKind::Ack && packet->number == dw::platform::kBusBusy) {
      std::cerr << "dwsend: busy: Dashwright serves as many programs as it can; try again later\n";
      return kBusy;
    }
  }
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
  if (argc >= 2 && std::string(argv[1]) == "--sdk") {
    if (argc < 3) return Usage("--sdk needs a method");
    BusPacket call;
    std::string why;
    if (!MakeSdkCall(argv[2], std::vector<std::string>(argv + 3, argv + argc), call, why)) return Usage(why);
    if (dw::platform::EncodeBusPacket(call).size() > dw::platform::kBusMaxPacket) {
      std::cerr << "dwsend: one packet holds at most " << dw::platform::kBusMaxPacket << " bytes\n";
      return 2;
    }
    BusClient client;
    if (!client.Connect(dw::BusSocketPath(), &why)) {
      std::cerr << "dwsend: no running copy of Dashwright (" << why << ")\n";
      return 1;
    }
    return CallSdk(client, call);
  }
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
    } else if (a == "--help" || a == "-h") {
      return Help();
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
      case BusClient::Result::TimedOut: std::cerr << "dwsend: no answer within 30 s\n"; return kNoAnswer;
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
