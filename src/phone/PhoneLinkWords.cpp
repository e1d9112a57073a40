/*
 * Fills two word tables for the phone: link operations are wrapped into handlers here, while call,
 * list and text message words are added to the same tables by their own registrars.
 */
#include "phone/PhoneLinkWords.h"

#include "phone/CallsWords.h"
#include "phone/PhoneLinkControl.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneListWords.h"
#include "phone/TextMessages.h"
#include "shell/Step.h"

namespace dw {
namespace {

// A word that runs one phone link operation and ends.
StageHandler PhoneLinkWord(void (*operation)()) {
  return [operation](std::string&, ScreenHandle, bool&) {
    Step("Exec", operation);
    // The operation returns nothing, so the word reports Done even when the operation found
    // nothing to do.
    return StageResult::Done;
  };
}

}  // namespace

void RegisterPhoneLinkWords(WordTable& words) {
  words.Add("close_rozed", PhoneLinkWord(ClosePhoneLink));
  words.Add("resume_rozed", PhoneLinkWord(ResumePhoneLink));
  words.Add("phonedisconnect", PhoneLinkWord(ForcePhoneDisconnect));
  words.Add("hspdisconnect", PhoneLinkWord(DisconnectHeadsetProfile));
  // The lambda captures nothing, so it converts to the plain function pointer PhoneLinkWord takes.
  words.Add("reload", PhoneLinkWord([] { ReloadShownList(); }));
  RegisterCallWords(words);
  RegisterPhoneListWords(words);
  RegisterTextMessageWords(words);
}

void RegisterPhoneLinkArgsWords(WordTable& verbs) {
  RegisterCallArgsWords(verbs);
  RegisterTextMessageArgsWords(verbs);
}

}  // namespace dw
