/*
 * Builds the XML bodies of the phone's reports as strings and keeps no state. Small helpers write
 * attributes, elements and book entries and put the values through Escaped; the public functions
 * join them under fixed element names. The framing is left to the sender and also serves as the
 * common root where a body has several elements.
 */
#include "PhoneReports.h"

namespace dwphone::report {
namespace {

// Goes over the input once, character by character, so an ampersand it writes is not escaped
// again. Single quotes stay as they are, because Attribute puts its values in double quotes.
std::string Escaped(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// The leading blank lets attributes follow an element name or one another directly. name is
// written as it stands, so it must be a plain XML name.
std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

std::string Element(std::string_view name, std::string_view text) {
  return "<" + std::string(name) + ">" + Escaped(text) + "</" + std::string(name) + ">";
}

std::string Entry(std::string_view name, std::string_view number, std::string_view type) {
  return "<PhoneBookEntry>" + Element("Name", name) + Element("Number", number) + Element("Type", type) +
         "</PhoneBookEntry>";
}

std::string Switch(bool on) { return on ? "True" : "False"; }

}  // namespace

std::string InitDone(int stage) {
  return "<InitDone" + Attribute("stage", std::to_string(stage)) + Attribute("timedOut", "False") + "/>";
}

std::string Devices(std::string_view deviceName) {
  return "<BTDevices><BTDevice" + Attribute("class", "cellular-phone") + Attribute("isPaired", "True") + ">" +
         Escaped(deviceName) + "</BTDevice></BTDevices>";
}

// Gives three elements side by side, not one. signal and battery are written unchecked; keeping
// them in range is the caller's part.
std::string Status(std::string_view op, int signal, int battery) {
  return Element("Operator", op) + "<SignalQuality" + Attribute("value", std::to_string(signal)) + "/>" +
         "<BatteryStatus" + Attribute("value", std::to_string(battery)) + Attribute("charging", "0") + "/>";
}

std::string BookDirectory(const std::vector<std::string>& ids) {
  std::string out = "<PhoneBooks>";
  for (const std::string& id : ids) out += "<PhoneBook" + Attribute("id", id) + "/>";
  return out + "</PhoneBooks>";
}

// The list is flat: a contact with five numbers becomes five entries of the same name, and one
// without numbers does not appear.
std::string ContactBook(std::string_view id, const std::vector<SampleContact>& contacts) {
  std::string out = "<PhoneBook" + Attribute("id", id) + ">";
  for (const SampleContact& contact : contacts)
    for (const SampleNumber& number : contact.numbers) out += Entry(contact.name, number.number, number.type);
  return out + "</PhoneBook>";
}

std::string CallBook(std::string_view id, const std::vector<SampleCall>& calls) {
  std::string out = "<PhoneBook" + Attribute("id", id) + ">";
  for (const SampleCall& call : calls) {
    // Each number is filed as "/M", whatever kind the contact book gives it. The second entry
    // carries date and time in the place of the number, so two calls give four entries.
    out += Entry(call.name, call.number, "/M");
    out += Entry(call.name, call.date + "   " + call.time, "/DT");
  }
  return out + "</PhoneBook>";
}

// Keeps the order of messages and writes no index, so a message is known only by its place,
// attributes and text.
std::string AllMessages(const std::vector<SampleMessage>& messages) {
  std::string out = "<AllSMS>";
  for (const SampleMessage& m : messages)
    out += "<SMS" + Attribute("number", m.number) + Attribute("date", m.date) + Attribute("time", m.time) + ">" +
           Escaped(m.text) + "</SMS>";
  return out + "</AllSMS>";
}

std::string IncomingCall(std::string_view number) { return "<IncomingCall" + Attribute("number", number) + "/>"; }

std::string InCall(bool inCall) { return Element("InCall", Switch(inCall)); }

std::string MessageSent(bool sent) { return Element("SMSSent", Switch(sent)); }

// Same attributes and text as one message in AllMessages, but a body of its own under another
// element name.
std::string IncomingMessage(const SampleMessage& m) {
  return "<IncomingSMS" + Attribute("number", m.number) + Attribute("date", m.date) + Attribute("time", m.time) +
         ">" + Escaped(m.text) + "</IncomingSMS>";
}

std::string HeadsetService(bool connected) {
  return "<BTService" + Attribute("type", "HSP") + Attribute("connected", Switch(connected)) + "/>";
}

std::string ConnectionLost() { return "<ConnectionLost/>"; }

std::string ConnectionRecovered() { return "<ConnectionRecovered/>"; }

}  // namespace dwphone::report
