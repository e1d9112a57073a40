#pragma once
// The bodies the simulated phone sends the link, each to be framed as one
// message. Every value is written with the XML escapes, so a number or a
// text can never end an element or add one.
#include <string>
#include <string_view>
#include <vector>

#include "SamplePhoneData.h"

namespace dwphone::report {

std::string InitDone(int stage);
std::string Devices(std::string_view deviceName);
// Operator, signal (0..31) and battery (percent): the phone's sign of life.
std::string Status(std::string_view op, int signal, int battery);
std::string BookDirectory(const std::vector<std::string>& ids);
std::string ContactBook(std::string_view id, const std::vector<SampleContact>& contacts);
// A call list: each call is an entry and a "/DT" entry with its date and
// time ("yyyy/mm/dd", three blanks, "hh:mm").
std::string CallBook(std::string_view id, const std::vector<SampleCall>& calls);
std::string AllMessages(const std::vector<SampleMessage>& messages);
std::string IncomingCall(std::string_view number);
std::string InCall(bool inCall);
std::string MessageSent(bool sent);
std::string IncomingMessage(const SampleMessage& message);
std::string HeadsetService(bool connected);
std::string ConnectionLost();
std::string ConnectionRecovered();

}  // namespace dwphone::report
