// Keys on a screen: a key going down runs the command the key table binds
// to it on this screen and parks the cursor below the screen; a typed
// character adds to a command typed between double quotes, which goes to
// the command queue once its closing quote arrives. Also which text box
// last had the focus.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command/Exec.h"
#include "command/KeyTable.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr int kEnter = 13;
constexpr int kQuote = 34;
// Characters above this are not collected (text arrives as code points).
constexpr int kLastCollected = 255;
// A quoted command typed without its closing quote stops growing here.
constexpr size_t kMaxTypedBytes = 4096;
constexpr std::string_view kVideoScreen = "video_player.skin";

bool IsQuotedText(const std::string& s) {
  return text::CharCount(s) > 2 && s.front() == '"' && s.back() == '"';
}

}  // namespace

void SkinForm::Form_KeyDown(int& KeyCode, int Shift) {
  // Not an idle-ending reason: a key resets the count but ends no idle phase.
  Step("Form_KeyDown", [&] { HandleIdle("Form_KeyDown"); });
  parts_->KeyHandled = false;
  const int64_t code = int64_t{Shift} * 1000 + KeyCode;
  if (Tag == kVideoScreen) app().screen.frmMP.SC = 0;
  if (code < INT32_MIN || code > INT32_MAX) return;
  std::optional<std::string> command = FindKeyCommand(static_cast<int32_t>(code), Tag);
  if (!command) return;
  // Exec lets other input run meanwhile; the key counts as handled after it.
  Step("Form_KeyDown", [&] { Exec(std::move(*command), Handle()); });
  parts_->KeyHandled = true;
  if (text::ToLower(app().shell.leavemousealone) == "true") return;
  // Out of the way, just below the screen, so it lights no button.
  if (platform::Runtime* runtime = app().runtime)
    runtime->SetCursorPos(0, static_cast<int>(std::clamp<int64_t>(int64_t{PosY} + H + 1, INT32_MIN, INT32_MAX)));
}

void SkinForm::Form_KeyPress(int& KeyAscii) {
  Parts& parts = *parts_;
  Step("Form_KeyPress", [&] { HandleIdle("Form_KeyPress"); });
  // The character of a bound key, and Enter, never reach the typed text.
  if (KeyAscii == kEnter || parts.KeyHandled) {
    KeyAscii = 0;
    return;
  }
  if (Tag != app().screen.CurScreen || app().touchlist.VideoIsActive) return;
  // Collection starts at a double quote; other characters are ignored.
  if (KeyAscii != kQuote && !parts.TypedText.starts_with('"')) return;
  if (KeyAscii > 0 && KeyAscii <= kLastCollected) {
    if (parts.TypedText.size() + 2 > kMaxTypedBytes) {
      // The text itself is typed input and stays out of the log.
      WriteDebugLog("Typed command dropped: no closing quote within " + std::to_string(kMaxTypedBytes) + " bytes");
      parts.TypedText.clear();
      return;
    }
    text::AppendUtf8(parts.TypedText, static_cast<char32_t>(KeyAscii));
  }
  if (IsQuotedText(parts.TypedText)) {
    // The heartbeat runs it; Exec takes the quotes off.
    app().command.CommandQueue.Add(std::move(parts.TypedText));
    parts.TypedText.clear();
  }
}

void SkinForm::TextboxGotFocus(int Index) { LastTextbox = static_cast<int16_t>(std::clamp(Index, 0, int{INT16_MAX})); }

void SkinForm::Parts::BindTextboxFocus(platform::TextBox& box) {
  const ScreenHandle h = owner.self_;
  const int index = box.Index();
  box.OnGotFocus = [h, index] {
    if (SkinForm* f = h.Get()) f->TextboxGotFocus(index);
  };
}

void SkinForm::Parts::FocusTextboxOnShow() {
  // Only the screen that takes the keys; an overlay shown beside it keeps
  // its hands off them.
  if (!owner.window_->HasFocus() || owner.window_->FocusedControl()) return;
  auto usable = [](const platform::TextBox* b) { return b && b->Visible() && b->Enabled(); };
  const std::vector<platform::TextBox*>& boxes = owner.txt;
  const int16_t last = owner.LastTextbox;
  platform::TextBox* box = nullptr;
  if (last >= 0 && static_cast<size_t>(last) < boxes.size() && usable(boxes[static_cast<size_t>(last)]))
    box = boxes[static_cast<size_t>(last)];
  for (size_t i = 0; !box && i < boxes.size(); ++i)
    if (usable(boxes[i])) box = boxes[i];
  if (box) box->SetFocus();
}

}  // namespace dw
