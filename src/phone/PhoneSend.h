#pragma once
// Messages to the phone program: each body framed as
// "<PhoneControl.NET>" body "</PhoneControl.NET>" and one carriage return,
// sent one after another over the link's socket. The bodies the link and
// the phone work send are made here, with every value escaped.
#include <string>
#include <string_view>

namespace dw {

// Frames and sends one body. A body given while another send is under way
// (reached through message pumping) waits in PhoneSendQueue and goes out
// after it, in order. True when the body was handed on: written to the
// socket, or queued behind the send under way; false when the socket is not
// connected (the body is dropped then, as the phone cannot take it).
bool SendPhoneMessage(const std::string& body);

// A value as it goes into a message: "&", "<", ">" and the double quote as
// references, TAB, LF and CR as character references, the control
// characters XML forbids dropped, bytes that are not UTF-8 as U+FFFD. The
// phone program's parser then reads back exactly the value, and no value can
// end an element or add one.
std::string EscapePhoneValue(std::string_view value);

// The bodies, values escaped.
namespace phonebody {
inline constexpr std::string_view kHide = "<Hide/>";
inline constexpr std::string_view kReInit = "<ReInit/>";
inline constexpr std::string_view kGetPhoneBooks = "<GetPhoneBooks/>";
inline constexpr std::string_view kRefreshSms = "<RefreshSMS/>";
inline constexpr std::string_view kForceDisconnect = "<ForceDisconnect/>";
inline constexpr std::string_view kAccept = "<Accept/>";
inline constexpr std::string_view kHangup = "<Hangup/>";
inline constexpr std::string_view kHangUpByAtCommand = "<SendATCommand>H</SendATCommand>";
inline constexpr std::string_view kQuit = "<Quit/>";
// "<RefreshPhoneBook/>" for an empty id.
std::string RefreshPhoneBook(std::string_view id);
// Connects (on) or drops the headset profile to the device.
std::string ConnectHeadset(std::string_view device, bool on);
std::string SendKey(std::string_view key);
std::string Dial(std::string_view number);
std::string SendSms(std::string_view number, std::string_view text);
}  // namespace phonebody

// The phone's directory of books: asked for when the phone program is
// initialised and it was not asked already, else marked wanted, so that the
// initialisation report asks for it.
void RequestPhoneBooks();
// A book read again, by the phone's book id ("SIM" for the SIM card).
void RequestPhoneBookRefresh(const std::string& id);
// The three call lists: dialled, received, missed.
void RequestCallListsRefresh();
void RequestSmsRefresh();

}  // namespace dw
