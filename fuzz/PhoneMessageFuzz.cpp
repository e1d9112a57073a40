// The phone program's stream as the link receives it: the input in pieces
// (support/InputPieces.h), one read of the socket each, cut into messages
// by the link's receive buffer and handed, decoded, to the message handling
// with the list files in the scratch folder. The phone program is ready and
// the link up for inputs of odd length, so the requests and the list work
// the messages start are reached too. The handling must end each message
// with nothing left waiting.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzApp.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneMessageFramer.h"
#include "phone/PhoneMessages.h"
#include "phone/SmsAwaitedSends.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "support/InputPieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kPhonePart | dw::fuzz::kValuesPart |
                                dw::fuzz::kDrawPart | dw::fuzz::kScreenPart};
  fuzz.Begin();
  dw::app().shell.phonelistspath = fuzz.dir.Path() + "/";
  dw::StartPhoneListFiles(fuzz.dir.Path() + "/");
  dw::PhoneState& phone = dw::app().phone;
  phone.UnknownCallerText = "Unknown";
  phone.CallCaptions = {"", "Ringing:", "Dialing:", "In call:"};
  if (size % 2 == 1) {
    phone.PhoneInitState = 3;
    phone.PhoneLinkUp = true;
    // A send waits for the phone's answer, as after "send" in the editor.
    dw::AwaitSmsAnswer(dw::SmsEntry{});
  }
  dw::PhoneMessageFramer framer;
  std::vector<std::string> messages;
  for (std::string_view piece : dw::test::InputPieces(dw::fuzz::AsText(data, size))) {
    messages.clear();
    (void)framer.Take(piece, messages);
    for (const std::string& message : messages) {
      dw::OnPhoneMessage(dw::text::DecodeBytes(message));
      if (phone.PhoneMessageBusy || !phone.PhoneMessageQueue.empty()) std::abort();
    }
  }
  dw::SavePhoneListsXml();
  fuzz.End();
  return 0;
}
