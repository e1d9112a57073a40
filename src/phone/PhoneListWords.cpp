#include "phone/PhoneListWords.h"

#include <array>
#include <string>

#include "phone/PhoneList.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// In list number order.
constexpr std::array<const char*, phonelist::kCount> kShowListWords = {
    "showinternallist", "showphonelist",     "showsimlist",     "showallcalls",
    "showreceivedcalls", "showdialedcalls", "showmissedcalls", "showreceivedsms",
    "showoutgoingsms",  "showsentsms",      "showarchivedsms"};

StageHandler ListWord(void (*operation)()) {
  return [operation](std::string&, ScreenHandle, bool&) {
    Step("Exec", operation);
    return StageResult::Done;
  };
}

StageResult Rerun(std::string& Cmd, const char* command) {
  Cmd = command;
  return StageResult::Rerun;
}

StageResult ContactsWord(std::string& Cmd, ScreenHandle, bool&) {
  // On the contact list the word opens the selected contact.
  return Rerun(Cmd, app().screen.CurScreen == "contacts.skin" ? "load;contactdetails.skin" : "load;contacts.skin");
}

StageResult CallsWord(std::string& Cmd, ScreenHandle, bool&) { return Rerun(Cmd, "load;calls.skin"); }

// Opens the message selected in a message list; on a contact or call list
// the word does nothing.
StageResult DetailsWord(std::string& Cmd, ScreenHandle, bool&) {
  const ScreenHandle screen = CurrentScreenHandle();
  if (!screen || !screen->ShowPB || screen->CurInList <= phonelist::kMissedCalls) return StageResult::Done;
  std::string& kind = app().phone.EntryKind;
  kind = std::string(text::TrimSpaces(kind));
  return Rerun(Cmd, kind == "in" ? "load;smsindetails.skin" : "load;smsoutdetails.skin");
}

bool SkinFolderHoldsSmsScreen() {
  const auto found = paths::Resolve(paths::Join(app().shell.skinpath, "sms.skin"));
  return found && paths::FileExists(*found);
}

// The message screen when the skin has one; else the phone screen shows
// the message list last shown, or the inbox.
StageResult SmsWord(std::string& Cmd, ScreenHandle, bool&) {
  if (SkinFolderHoldsSmsScreen()) return Rerun(Cmd, "load;sms.skin");
  const ScreenHandle screen = CurrentScreenHandle();
  if (app().screen.CurScreen == "rozed.skin" && screen && screen->ShowPB) {
    const int16_t last = app().phone.PhoneListNo;
    Step("Exec", [&] { FillPhoneList(last > phonelist::kNone ? last : phonelist::kSmsIn); });
  }
  return StageResult::Done;
}

}  // namespace

void RegisterPhoneListWords(WordTable& words) {
  for (size_t list = 0; list < kShowListWords.size(); ++list)
    words.Add(kShowListWords[list], [list](std::string&, ScreenHandle, bool&) {
      Step("Exec", [list] { FillPhoneList(static_cast<int16_t>(list)); });
      return StageResult::Done;
    });
  words.Add("contactsnext", ListWord(NextPhoneList));
  words.Add("contactsprev", ListWord(PreviousPhoneList));
  words.Add("contacts", ContactsWord);
  words.Add("calls", CallsWord);
  words.Add("details", DetailsWord);
  words.Add("sms", SmsWord);
}

}  // namespace dw
