#pragma once
// What the simulated phone holds when it starts: the one place for its
// sample contacts, calls and text messages, all invented. The screens of
// the shipped skin and the tests name these people and numbers; change
// them here only.
#include <string>
#include <string_view>
#include <vector>

namespace dwphone {

// How the phone files a number: "/H" home, "/M" mobile, "/W" work, "/F"
// fax, "/O" other.
struct SampleNumber {
  std::string type;
  std::string number;
};

struct SampleContact {
  std::string name;
  std::vector<SampleNumber> numbers;
};

// One call of the phone's call lists; date "yyyy/mm/dd", time "hh:mm".
struct SampleCall {
  std::string name;
  std::string number;
  std::string date;
  std::string time;
};

// One received text message.
struct SampleMessage {
  std::string number;
  std::string date;
  std::string time;
  std::string text;
};

inline constexpr std::string_view kSampleOperator = "Simulated";
inline constexpr std::string_view kSampleDeviceName = "Simulated phone";
// The phone's own book ("ME") and the SIM card's ("SM", asked for as "SIM").
inline constexpr std::string_view kPhoneBookId = "ME";
inline constexpr std::string_view kSimBookId = "SM";
// Signal on the phone's 0..31 scale (the link shows 80 %), battery in percent.
inline constexpr int kSampleSignal = 20;
inline constexpr int kSampleBattery = 80;

// Eight contacts of the phone's book, several numbers each.
const std::vector<SampleContact>& SamplePhoneContacts();
// Two contacts of the SIM card.
const std::vector<SampleContact>& SampleSimContacts();
// The calls of one list: "DC" dialled, "RC" received, "MC" missed.
std::vector<SampleCall> SampleCalls(std::string_view list);
// Three received messages.
const std::vector<SampleMessage>& SampleMessages();

}  // namespace dwphone
