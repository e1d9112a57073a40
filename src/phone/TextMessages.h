#pragma once
// Writing text messages: the editor (smsoutdetails.skin, its text box 0
// holding the text) and the ways into it, sending to the phone program,
// replying to and forwarding a message received, keeping a message in the
// outbox or the archive, and deleting one. The message being written is
// the phone state's current entry (EntryName, EntryNumber, EntryText ...).
// Every change to a message list reads SMS.XML first when it was not read
// yet, and writes it at once.
#include <cstdint>
#include <string>

#include "command/WordTable.h"

namespace dw {

// The name a recipient or sender known only by number is shown with: the
// contact's name, or the number itself for a stranger.
std::string NumberOrContactName(const std::string& number);

// "send": one step of the editor flow, by the current screen. On the phone
// and contact screens it takes the recipient (the typed number, the
// contact's only number, the selected call's number; the number chooser
// when there is more than one) and opens the editor; on the recipient
// screens it takes the recipient and goes back to the editor; on the
// message screens it forwards the message shown; on the editor it sends.
void SendSmsFromScreen();

// Answers the received message shown on smsindetails.skin: the editor with
// the sender as recipient and an empty text, or the received text with
// quoted. On any other screen nothing happens.
void ReplyToSms(bool quoted);

// Removes one message: list 7 to 10 (-1 the list of the current entry),
// index inside it (-1 the current entry's). The last message removed leaves
// one empty record. A list the current screen shows is refilled.
void DeleteSms(int32_t list, int32_t index);

// Keeps the current entry as an unsent message, or in the archive: the
// message shown from that list is changed in place, any other is added.
// An empty text keeps nothing. The archive takes a message once (a second
// Keep adds no copy) and says in the log what it kept; on the editor it
// keeps the text its box holds.
void StoreSmsInOutbox();
void StoreSmsInArchive();
// Whether the archive holds the current entry: it was opened from the
// archive, or the archive has a message of the same number, text, date and
// time.
bool CurrentSmsArchived();

// "newsms", "send", "recipient", "reply" and "speak".
void RegisterTextMessageWords(WordTable& words);
// "reply;quoted".
void RegisterTextMessageArgsWords(WordTable& verbs);

// Installs the keeping and deleting for the dispatcher's words and the
// editor's leaving, and the end of awaited sends for the link.
void InstallTextMessages();

}  // namespace dw
