// dwphone: a phone program for the phone link to talk to, without a phone.
// It is what "phocopath" names for a user who wants to see the phone
// screens work, and in tests.
//
//   dwphone [-remote | -remoteNoDesign] [--port N] [--log FILE] [--script FILE]
//   dwphone --ring NUMBER | --sms NUMBER TEXT | --hangup | --drop | --recover
//           | --hold-sms | --release-sms
//   dwphone --help
//
// It listens on 127.0.0.1 at --port, else $DW_PHONE_PORT, else 17015. The
// link starts it with "-remote" or "-remoteNoDesign" alone, so the other
// options can also come from the environment: $DWPHONE_LOG, $DWPHONE_SCRIPT.
//
// Three ways to run:
//  - with a script (Script.h): plays it on each connection and answers
//    nothing else; an empty script only logs;
//  - started as the link starts a phone program ("-remote" or
//    "-remoteNoDesign") without a script: acts as a phone (SimulatedPhone.h)
//    and takes control commands (ControlSocket.h);
//  - neither: only logs what the link sends.
// The control options hand one command to the running simulated phone
// (ControlClient.h). The log (--log, $DWPHONE_LOG) gets one line for each
// message received and, when acting as a phone, what it sent; nothing with a
// number or a text goes to stderr. SIGTERM or SIGINT end the program.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ControlClient.h"
#include "Loopback.h"
#include "MessageLog.h"
#include "PhoneProgram.h"
#include "Script.h"
#include "StopSignal.h"

namespace {

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

constexpr const char* kUsage =
    "usage: dwphone [-remote | -remoteNoDesign] [--port N] [--log FILE] [--script FILE]\n"
    "       dwphone --ring NUMBER | --sms NUMBER TEXT | --hangup | --drop | --recover\n"
    "               | --hold-sms | --release-sms\n"
    "       dwphone --help\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Asked for, the usage is the answer: it goes to standard output and the
// program ends well.
bool AskedForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// The control command of the arguments, when they are one; *bad when they
// start like one but are not.
std::optional<dwphone::ControlCommand> ControlFrom(int argc, char** argv, bool* bad) {
  using Kind = dwphone::ControlCommand::Kind;
  if (argc < 2) return std::nullopt;
  const std::string option = argv[1];
  dwphone::ControlCommand command;
  const int wanted = option == "--ring" ? 3 : option == "--sms" ? 4 : 2;
  if (option == "--ring") command.kind = Kind::Ring;
  else if (option == "--sms") command.kind = Kind::Sms;
  else if (option == "--hangup") command.kind = Kind::Hangup;
  else if (option == "--drop") command.kind = Kind::Drop;
  else if (option == "--recover") command.kind = Kind::Recover;
  else if (option == "--hold-sms") command.kind = Kind::HoldSms;
  else if (option == "--release-sms") command.kind = Kind::ReleaseSms;
  else return std::nullopt;
  if (argc != wanted) {
    *bad = true;
    return std::nullopt;
  }
  if (wanted >= 3) command.number = argv[2];
  if (wanted == 4) command.text = argv[3];
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) {
    std::cout << kUsage;
    return 0;
  }
  bool badControl = false;
  const std::optional<dwphone::ControlCommand> command = ControlFrom(argc, argv, &badControl);
  if (command || badControl) return dwphone::SendControlCommand(command);

  int port = dwphone::PortFrom(Env("DW_PHONE_PORT"));
  std::string logPath = Env("DWPHONE_LOG") ? Env("DWPHONE_LOG") : "";
  const char* scriptEnv = Env("DWPHONE_SCRIPT");
  std::optional<std::string> scriptPath;
  if (scriptEnv) scriptPath = scriptEnv;
  bool asPhone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-remote" || arg == "-remoteNoDesign") {
      asPhone = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    if (arg == "--port") port = dwphone::PortFrom(argv[++i]);
    else if (arg == "--log") logPath = argv[++i];
    else if (arg == "--script") scriptPath = argv[++i];
    else return Usage();
  }
  if (port < 0) {
    std::cerr << "dwphone: the port must be a number from 1 to 65535\n";
    return 2;
  }
  if (port == 0) port = dwphone::kDefaultPhonePort;
  std::vector<std::string> script;
  if (scriptPath && !dwphone::ReadScript(*scriptPath, script)) {
    std::cerr << "dwphone: cannot read the script " << *scriptPath << "\n";
    return 2;
  }
  dwphone::InstallStopSignals();
  const int listener = dwphone::ListenOnLoopback(port);
  if (listener < 0) {
    std::cerr << "dwphone: cannot listen on 127.0.0.1:" << port << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  dwphone::MessageLog log(logPath);
  int status = 0;
  if (asPhone && !scriptPath) status = dwphone::RunPhoneProgram(listener, log);
  else dwphone::ServeScript(listener, script, log);
  ::close(listener);
  return status;
}
