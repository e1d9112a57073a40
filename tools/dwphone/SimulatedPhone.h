#pragma once
// The phone behind the simulated phone program: what it answers to each
// message of the link, what it reports by itself, and what the control
// commands make happen. It keeps its own books, call lists and received
// messages (from SamplePhoneData.h), so a list asked for again holds the
// calls and messages that came meanwhile.
//
//   ReInit          InitDone stage 1 (not timed out) and stage 2, the paired
//                   phone, then operator, signal and battery now and every
//                   5 s (the sign of life; none while the phone is lost),
//                   and all it holds: the directory of books, both books,
//                   the three call lists and the received messages
//   GetPhoneBooks   the books "ME" and "SM"
//   RefreshPhoneBook  "ME" (or none) the phone's book, "SIM"/"SM" the SIM's,
//                   "DC"/"RC"/"MC" a call list, any other id an empty book
//   RefreshSMS      every received message
//   Dial            InCall "True" 2 s later
//   Accept          InCall "True" for a ringing call
//   Hangup          InCall "False" twice: the link swallows the first
//   SendKey         a tone key ("0" to "9", "*", "#") joins the call being
//                   dialled or talked on, and the log notes the call's
//                   tones so far; with no such call, or for any other key,
//                   a note says why it was not taken
//   SendSMS         SMSSent 1 s later: "False" for a text holding "fail"
//                   or while the phone is lost, else "True"; while the
//                   control "holdsms" holds them, the answers wait until
//                   "releasesms" sends them, in turn (at most 100 wait; a
//                   further one is answered as ever)
//   BTConnectHSP    the headset profile's new state
//   ForceDisconnect ConnectionLost
//   Quit            the program ends
// A ring not accepted ends after 20 s (InCall "False" twice) and is a
// missed call.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ControlCommand.h"
#include "MessageLog.h"
#include "SamplePhoneData.h"

namespace dwphone {

class SimulatedPhone {
 public:
  using Clock = std::chrono::steady_clock;
  // send hands one body to the link; with no link connected it goes nowhere.
  SimulatedPhone(std::function<void(const std::string& body)> send, MessageLog& log);

  // One whole message from the link.
  void Receive(std::string_view message, Clock::time_point now);
  // Runs a control command: "" when done, else why it was not.
  std::string Control(const ControlCommand& command, Clock::time_point now);
  // Runs the timed steps due by now.
  void RunDue(Clock::time_point now);
  // When the next timed step is due; empty when none waits.
  std::optional<Clock::time_point> NextDue() const;
  bool QuitAsked() const { return quit_; }

 private:
  enum class CallStage { Idle, Ringing, Dialling, Talking };
  enum class Step { Status, Answered, RingEnds, MessageResult };
  struct Pending {
    Clock::time_point due;
    Step step;
    bool ok = false;
  };

  void OnElement(std::string_view name, std::string_view id, std::string_view number, std::string_view text,
                 Clock::time_point now);
  void Initialise(Clock::time_point now);
  void SendEverything();
  void SendBook(std::string_view id);
  void Dial(std::string_view number, Clock::time_point now);
  void Accept();
  void EndCall();
  void TakeTone(std::string_view key);
  void SendMessageResult(std::string_view text, Clock::time_point now);
  void Drop();
  void Recover();
  void ReleaseMessageResults(Clock::time_point now);
  std::string Ring(const std::string& number, Clock::time_point now);
  void TakeMessage(const std::string& number, const std::string& text);
  void RunStep(const Pending& pending, Clock::time_point now);
  void Schedule(Step step, Clock::time_point due, bool ok = false);
  void Cancel(Step step);
  void LogCall(std::vector<SampleCall>& list);
  std::string NameOf(std::string_view number) const;
  void Send(const std::string& body);

  std::function<void(const std::string&)> send_;
  MessageLog& log_;
  std::vector<Pending> pending_;
  CallStage call_ = CallStage::Idle;
  std::string callNumber_;
  std::string callTones_;  // the keys the link sent during the call, at most kMaxTones
  bool lost_ = false;
  bool holdMessageResults_ = false;
  std::vector<bool> heldMessageResults_;  // whether each held message went, oldest first
  bool quit_ = false;
  std::vector<SampleCall> dialled_;
  std::vector<SampleCall> received_;
  std::vector<SampleCall> missed_;
  std::vector<SampleMessage> inbox_;
};

}  // namespace dwphone
