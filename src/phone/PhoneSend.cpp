/*
 * Builds the XML bodies for the phone program and writes them, framed, to the link's socket. The
 * request functions pass a body to SendPhoneMessage, which hands it to WriteFramed. PhoneSendBusy
 * and PhoneSendQueue in the shared phone state keep nested sends from interleaving.
 */
#include "phone/PhoneSend.h"

#include "phone/PhoneListEncoding.h"
#include "phone/socket/Socket.h"
#include "phone/socket/SocketError.h"
#include "shell/App.h"

namespace dw {
namespace {

// Writes one framed body to the socket; false when it could not take it.
bool WriteFramed(std::string_view body) {
  // The local shared_ptr keeps the socket alive through SendData, even if the link lets go of it
  // meanwhile.
  const std::shared_ptr<Socket> socket = app().phone.Link.winsRozEd;
  if (!socket || socket->State() != Socket::StateConnected) return false;
  std::string framed;
  framed.reserve(kPhoneOpenTag.size() + body.size() + kPhoneCloseTag.size() + 1);
  framed.append(kPhoneOpenTag).append(body).append(kPhoneCloseTag).push_back('\r');
  try {
    socket->SendData(SocketValue(std::move(framed)));
  } catch (const SocketError&) {
    return false;
  }
  return true;
}

// Only the value is escaped; the name goes in as given, so it must already be a valid attribute
// name.
std::string Attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + EscapePhoneValue(value) + "\"";
}

}  // namespace

bool SendPhoneMessage(const std::string& body) {
  PhoneState& phone = app().phone;
  if (phone.PhoneSendBusy) {
    phone.PhoneSendQueue.push_back(body);
    return true;
  }
  phone.PhoneSendBusy = true;
  // Only this body's outcome is returned; callers of the queued bodies have already had their
  // answer.
  const bool handed = WriteFramed(body);
  // Bodies queued while this one was being sent go out behind it.
  while (!phone.PhoneSendQueue.empty()) {
    // Taken off the queue before the write, so a body queued during WriteFramed joins the back and
    // this loop still reaches it.
    const std::string next = std::move(phone.PhoneSendQueue.front());
    phone.PhoneSendQueue.pop_front();
    WriteFramed(next);
  }
  phone.PhoneSendBusy = false;
  return handed;
}

std::string EscapePhoneValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  AppendXmlText(out, value, XmlTextUse::kMessageValue);
  return out;
}

namespace phonebody {

std::string RefreshPhoneBook(std::string_view id) {
  if (id.empty()) return "<RefreshPhoneBook/>";
  return "<RefreshPhoneBook " + Attribute("id", id) + "/>";
}

std::string ConnectHeadset(std::string_view device, bool on) {
  return "<BTConnectHSP " + Attribute("device", device) + ">" + (on ? "True" : "False") + "</BTConnectHSP>";
}

std::string SendKey(std::string_view key) { return "<SendKey>" + EscapePhoneValue(key) + "</SendKey>"; }

std::string Dial(std::string_view number) { return "<Dial " + Attribute("number", number) + "/>"; }

std::string SendSms(std::string_view number, std::string_view text) {
  return "<SendSMS " + Attribute("number", number) + ">" + EscapePhoneValue(text) + "</SendSMS>";
}

}  // namespace phonebody

void RequestPhoneBooks() {
  PhoneState& phone = app().phone;
  // Once initialised, a directory already known (3) is requested again; only state 2 holds back
  // another request.
  if (phone.PhoneInitState == 3 && phone.PhoneBooksState != 2) {
    SendPhoneMessage(std::string(phonebody::kGetPhoneBooks));
    phone.PhoneBooksState = 2;
  } else {
    phone.PhoneBooksState = 1;
  }
}

void RequestPhoneBookRefresh(const std::string& id) { SendPhoneMessage(phonebody::RefreshPhoneBook(id)); }

void RequestCallListsRefresh() {
  // When a send is under way, all three bodies queue in this order.
  for (const char* list : {"DC", "RC", "MC"}) SendPhoneMessage(phonebody::RefreshPhoneBook(list));
}

void RequestSmsRefresh() { SendPhoneMessage(std::string(phonebody::kRefreshSms)); }

}  // namespace dw
