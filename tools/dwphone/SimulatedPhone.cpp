#include "SimulatedPhone.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "Framing.h"
#include "PhoneReports.h"

namespace dwphone {
namespace {

using std::chrono::seconds;

constexpr auto kStatusEvery = seconds(5);
constexpr auto kAnswerAfter = seconds(2);
constexpr auto kRingFor = seconds(20);
constexpr auto kMessageResultAfter = seconds(1);
// The phone's lists stay small however long it runs.
constexpr size_t kMaxCallsPerList = 100;
constexpr size_t kMaxInbox = 500;
constexpr size_t kMaxHeldMessageResults = 100;
// A call keeps its last tones only: a link that sends keys forever does
// not make the phone larger.
constexpr size_t kMaxTones = 64;
constexpr std::string_view kToneKeys = "0123456789*#";

std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

bool HoldsFail(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("fail") != std::string::npos;
}

// Today's date and the time of day as the phone writes them.
std::string LocalStamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char out[32];
  return std::strftime(out, sizeof out, format, &local) ? out : "";
}

template <typename T>
void KeepAtMost(std::vector<T>& list, size_t cap) {
  if (list.size() > cap) list.erase(list.begin(), list.begin() + static_cast<long>(list.size() - cap));
}

}  // namespace

SimulatedPhone::SimulatedPhone(std::function<void(const std::string&)> send, MessageLog& log)
    : send_(std::move(send)),
      log_(log),
      dialled_(SampleCalls("DC")),
      received_(SampleCalls("RC")),
      missed_(SampleCalls("MC")),
      inbox_(SampleMessages()) {}

void SimulatedPhone::Receive(std::string_view message, Clock::time_point now) {
  const size_t open = message.find(kOpenTag);
  if (open != std::string_view::npos) message.remove_prefix(open);
  pugi::xml_document doc;
  if (!doc.load_buffer(message.data(), message.size(), pugi::parse_default, pugi::encoding_utf8)) return;
  const pugi::xml_node root = doc.child("PhoneControl.NET");
  for (const pugi::xml_node& element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    OnElement(element.name(), element.attribute("id").value(), element.attribute("number").value(),
              element.text().get(), now);
    if (quit_) return;
  }
}

void SimulatedPhone::OnElement(std::string_view name, std::string_view id, std::string_view number,
                               std::string_view text, Clock::time_point now) {
  if (name == "ReInit") Initialise(now);
  else if (name == "Quit") quit_ = true;
  else if (name == "ForceDisconnect") Drop();
  else if (name == "SendSMS") SendMessageResult(text, now);
  else if (name == "BTConnectHSP") Send(report::HeadsetService(text == "True"));
  // The rest needs the phone: while it is lost nothing answers.
  else if (lost_) return;
  else if (name == "GetPhoneBooks") Send(report::BookDirectory({std::string(kPhoneBookId), std::string(kSimBookId)}));
  else if (name == "RefreshPhoneBook") SendBook(id);
  else if (name == "RefreshSMS") Send(report::AllMessages(inbox_));
  else if (name == "Dial") Dial(number, now);
  else if (name == "Accept") Accept();
  else if (name == "Hangup") EndCall();
  else if (name == "SendKey") TakeTone(text);
  // Hide, SendATCommand and anything else: nothing to report.
}

std::string SimulatedPhone::Control(const ControlCommand& command, Clock::time_point now) {
  switch (command.kind) {
    case ControlCommand::Kind::Ring:
      log_.Note("control: ring");
      return Ring(command.number, now);
    case ControlCommand::Kind::Sms:
      log_.Note("control: sms");
      if (lost_) return "the phone is not connected";
      TakeMessage(command.number, command.text);
      return "";
    case ControlCommand::Kind::Hangup:
      log_.Note("control: hangup");
      if (call_ == CallStage::Idle) return "no call to end";
      EndCall();
      return "";
    case ControlCommand::Kind::Drop:
      log_.Note("control: drop");
      Drop();
      return "";
    case ControlCommand::Kind::Recover:
      log_.Note("control: recover");
      Recover();
      return "";
    case ControlCommand::Kind::HoldSms:
      log_.Note("control: holdsms");
      holdMessageResults_ = true;
      return "";
    case ControlCommand::Kind::ReleaseSms:
      log_.Note("control: releasesms");
      ReleaseMessageResults(now);
      return "";
  }
  return "not a command";
}

void SimulatedPhone::RunDue(Clock::time_point now) {
  for (;;) {
    auto next = std::min_element(pending_.begin(), pending_.end(),
                                 [](const Pending& a, const Pending& b) { return a.due < b.due; });
    if (next == pending_.end() || next->due > now) return;
    const Pending due = *next;
    pending_.erase(next);
    RunStep(due, now);
  }
}

std::optional<SimulatedPhone::Clock::time_point> SimulatedPhone::NextDue() const {
  auto next = std::min_element(pending_.begin(), pending_.end(),
                               [](const Pending& a, const Pending& b) { return a.due < b.due; });
  if (next == pending_.end()) return std::nullopt;
  return next->due;
}

// The link's (re)start: the phone reports itself ready and alive.
void SimulatedPhone::Initialise(Clock::time_point now) {
  lost_ = false;
  Send(report::InitDone(1));
  Send(report::InitDone(2));
  Send(report::Devices(kSampleDeviceName));
  Send(report::Status(kSampleOperator, kSampleSignal, kSampleBattery));
  Cancel(Step::Status);
  Schedule(Step::Status, now + kStatusEvery);
  SendEverything();
}

// What the phone holds, as a phone program hands it over when it has
// connected: the link shows lists only once they came, and asks for them
// only when the user reloads one. The directory comes first, since the
// link knows the phone's own book by the id it names.
void SimulatedPhone::SendEverything() {
  Send(report::BookDirectory({std::string(kPhoneBookId), std::string(kSimBookId)}));
  for (const char* id : {"ME", "SIM", "DC", "RC", "MC"}) SendBook(id);
  Send(report::AllMessages(inbox_));
}

void SimulatedPhone::SendBook(std::string_view id) {
  const std::string wanted = Upper(id);
  if (wanted.empty() || wanted == kPhoneBookId)
    Send(report::ContactBook(id.empty() ? kPhoneBookId : id, SamplePhoneContacts()));
  else if (wanted == "SIM" || wanted == kSimBookId) Send(report::ContactBook(id, SampleSimContacts()));
  else if (wanted == "DC") Send(report::CallBook(id, dialled_));
  else if (wanted == "RC") Send(report::CallBook(id, received_));
  else if (wanted == "MC") Send(report::CallBook(id, missed_));
  else Send(report::ContactBook(id, {}));
}

void SimulatedPhone::Dial(std::string_view number, Clock::time_point now) {
  if (call_ != CallStage::Idle || number.empty()) return;
  call_ = CallStage::Dialling;
  callNumber_ = std::string(number);
  callTones_.clear();
  LogCall(dialled_);
  Schedule(Step::Answered, now + kAnswerAfter);
}

void SimulatedPhone::Accept() {
  if (call_ != CallStage::Ringing) return;
  Cancel(Step::RingEnds);
  call_ = CallStage::Talking;
  LogCall(received_);
  Send(report::InCall(true));
}

// The call ends, whoever ends it: a ring never accepted is a missed call.
// The link takes the first "False" after a call began as a slip and ends
// the call on the second.
void SimulatedPhone::EndCall() {
  if (call_ == CallStage::Idle) return;
  if (call_ == CallStage::Ringing) LogCall(missed_);
  Cancel(Step::Answered);
  Cancel(Step::RingEnds);
  call_ = CallStage::Idle;
  callTones_.clear();
  Send(report::InCall(false));
  Send(report::InCall(false));
}

// A tone goes to the other end of a call as a phone sends it: while the
// call is dialled or talked on. A phone reports nothing back for it.
void SimulatedPhone::TakeTone(std::string_view key) {
  if (key.size() != 1 || kToneKeys.find(key.front()) == std::string_view::npos) {
    log_.Note("tone refused: not a key of the keypad");
    return;
  }
  if (call_ != CallStage::Dialling && call_ != CallStage::Talking) {
    log_.Note("tone ignored: no call is dialled or talked on");
    return;
  }
  callTones_ += key;
  if (callTones_.size() > kMaxTones) callTones_.erase(0, callTones_.size() - kMaxTones);
  log_.Note("call: tones " + callTones_);
}

void SimulatedPhone::SendMessageResult(std::string_view text, Clock::time_point now) {
  const bool ok = !lost_ && !HoldsFail(text);
  if (holdMessageResults_ && heldMessageResults_.size() < kMaxHeldMessageResults) heldMessageResults_.push_back(ok);
  else Schedule(Step::MessageResult, now + kMessageResultAfter, ok);
}

// The answers held so far go out now, oldest first; later messages are
// answered after their second again.
void SimulatedPhone::ReleaseMessageResults(Clock::time_point now) {
  holdMessageResults_ = false;
  for (const bool ok : heldMessageResults_) Schedule(Step::MessageResult, now, ok);
  heldMessageResults_.clear();
}

// The phone's connection is gone: no call goes on, no sign of life comes
// until it is back.
void SimulatedPhone::Drop() {
  if (lost_) return;
  lost_ = true;
  Cancel(Step::Answered);
  Cancel(Step::RingEnds);
  call_ = CallStage::Idle;
  callTones_.clear();
  Send(report::ConnectionLost());
}

void SimulatedPhone::Recover() {
  if (!lost_) return;
  lost_ = false;
  Send(report::ConnectionRecovered());
  Send(report::Devices(kSampleDeviceName) + report::Status(kSampleOperator, kSampleSignal, kSampleBattery));
}

std::string SimulatedPhone::Ring(const std::string& number, Clock::time_point now) {
  if (lost_) return "the phone is not connected";
  if (call_ != CallStage::Idle) return "a call is in progress";
  call_ = CallStage::Ringing;
  callNumber_ = number;
  callTones_.clear();
  Schedule(Step::RingEnds, now + kRingFor);
  Send(report::IncomingCall(number));
  return "";
}

void SimulatedPhone::TakeMessage(const std::string& number, const std::string& text) {
  const SampleMessage message{number, LocalStamp("%Y/%m/%d"), LocalStamp("%H:%M"), text};
  inbox_.push_back(message);
  KeepAtMost(inbox_, kMaxInbox);
  Send(report::IncomingMessage(message));
}

void SimulatedPhone::RunStep(const Pending& pending, Clock::time_point now) {
  switch (pending.step) {
    case Step::Status:
      if (!lost_) Send(report::Status(kSampleOperator, kSampleSignal, kSampleBattery));
      Schedule(Step::Status, now + kStatusEvery);
      break;
    case Step::Answered:
      if (call_ != CallStage::Dialling) break;
      call_ = CallStage::Talking;
      Send(report::InCall(true));
      break;
    case Step::RingEnds:
      EndCall();
      break;
    case Step::MessageResult:
      Send(report::MessageSent(pending.ok));
      break;
  }
}

void SimulatedPhone::Schedule(Step step, Clock::time_point due, bool ok) { pending_.push_back({due, step, ok}); }

void SimulatedPhone::Cancel(Step step) {
  std::erase_if(pending_, [step](const Pending& p) { return p.step == step; });
}

void SimulatedPhone::LogCall(std::vector<SampleCall>& list) {
  list.insert(list.begin(), {NameOf(callNumber_), callNumber_, LocalStamp("%Y/%m/%d"), LocalStamp("%H:%M")});
  if (list.size() > kMaxCallsPerList) list.resize(kMaxCallsPerList);
}

// The name the phone's book gives a number, else the number itself.
std::string SimulatedPhone::NameOf(std::string_view number) const {
  for (const SampleContact& contact : SamplePhoneContacts())
    for (const SampleNumber& n : contact.numbers)
      if (n.number == number) return contact.name;
  return std::string(number);
}

void SimulatedPhone::Send(const std::string& body) { send_(body); }

}  // namespace dwphone
