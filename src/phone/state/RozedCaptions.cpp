/*
 * Fills the phone state's captions from one table, kKeys, which serves both the defaults and the
 * reading of Rozed.ini. CaptionOf turns a table row into a reference to the string it stands for,
 * so the writers need not know where a caption is stored. Loading a file touches just the captions
 * it names, so SetDefaultPhoneCaptions has to run before LoadPhoneCaptions; the other way round it
 * would overwrite what was read.
 */
#include "phone/state/RozedCaptions.h"

#include <optional>
#include <string>
#include <vector>

#include "phone/PhoneState.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

// Where each key's caption lives, with its default.
struct CaptionKey {
  std::string_view key;
  std::string PhoneState::*single;  // or, with a slot:
  int callSlot;                     // CallCaptions slot, -1 none
  int listTitle;                    // PhoneListTitles index, -1 none
  std::string_view fallback;
};

// Each row sets exactly one target and leaves the others at nullptr or -1. Keys must be in lower
// case, because ReadCaptionLine lowers the file's key before it compares.
constexpr CaptionKey kKeys[] = {
    {"unknown_caller", &PhoneState::UnknownCallerText, -1, -1, "Unknown"},
    {"incoming_call", nullptr, 1, -1, "Call from:"},
    {"outgoing_call", nullptr, 2, -1, "Dialing:"},
    {"in_call", nullptr, 3, -1, "In call:"},
    {"intphonebook", nullptr, -1, 0, "Internal Contacts"},
    {"phonephonebook", nullptr, -1, 1, "Phone Contacts"},
    {"simphonebook", nullptr, -1, 2, "SIM Card Contacts"},
    {"allcalls", nullptr, -1, 3, "All Calls"},
    {"incalls", nullptr, -1, 4, "Incoming Calls"},
    {"outcalls", nullptr, -1, 5, "Dialed Calls"},
    {"missedcalls", nullptr, -1, 6, "Missed Calls"},
    {"smsin", nullptr, -1, 7, "SMS Inbox"},
    {"smsout", nullptr, -1, 8, "SMS Outbox"},
    {"smssent", nullptr, -1, 9, "SMS Sent"},
    {"smsarchiv", nullptr, -1, 10, "SMS Archiv"},
};

std::string& CaptionOf(const CaptionKey& k, PhoneState& phone) {
  // The order matters: the list index is used unchecked once the first two are ruled out, so a row
  // with no target would index with -1.
  if (k.single) return phone.*k.single;
  if (k.callSlot >= 0) return phone.CallCaptions[static_cast<size_t>(k.callSlot)];
  return phone.PhoneListTitles[static_cast<size_t>(k.listTitle)];
}

// Control characters are escaped so that a broken file cannot break the
// log's lines.
std::string Shown(std::string_view line) {
  std::string out;
  for (char c : line) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters; as unsigned they are kept as they are.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void ReadCaptionLine(std::string_view line, size_t number, PhoneState& phone) {
  // The blank test comes first, since front() needs a non-empty line. A "#" counts only in the
  // first column.
  if (text::TrimSpaces(line).empty() || line.front() == '#') return;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    WriteDebugLog("WARNING! Rozed.ini line " + std::to_string(number) + " holds no \"=\" and is skipped: " +
                  Shown(line));
    return;
  }
  const std::string key = text::ToLower(text::TrimSpaces(line.substr(0, equals)));
  std::string_view value = line.substr(equals + 1);
  // Without a second "=", find gives npos and the whole value stays; "incalls=In=x" yields "In".
  // Nothing after the "=" makes the caption empty.
  value = value.substr(0, value.find('='));
  for (const CaptionKey& k : kKeys)
    if (k.key == key) {
      CaptionOf(k, phone) = std::string(text::TrimSpaces(value));
      return;
    }
  WriteDebugLog("WARNING! Rozed.ini line " + std::to_string(number) + " names no caption (\"" + Shown(key) +
                "\") and is skipped");
}

}  // namespace

void SetDefaultPhoneCaptions(PhoneState& phone) {
  // Slot 0 has no row in kKeys, so the loop below would leave old text in it.
  phone.CallCaptions[0].clear();
  for (const CaptionKey& k : kKeys) CaptionOf(k, phone) = std::string(k.fallback);
}

void ReadPhoneCaptions(std::string_view text, PhoneState& phone) {
  const std::vector<std::string> lines = text::SplitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) ReadCaptionLine(lines[n], n + 1, phone);
}

void LoadPhoneCaptions(const std::string& path, PhoneState& phone) {
  const std::optional<std::string> found = paths::Resolve(path);
  if (!found || !paths::FileExists(*found)) return;
  if (const std::optional<std::string> text = text::ReadText(*found)) ReadPhoneCaptions(*text, phone);
}

}  // namespace dw
