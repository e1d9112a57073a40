#include "extensions/PluginHost.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <dashwright/dw_plugin.h>

#include "extensions/PluginGuard.h"
#include "extensions/SDK.h"
#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {

namespace {

// A variable handed to a plug-in by reference: the plug-in reads value and
// replaces it through the host's set_text, which keeps the bytes here.
class PluginTextSlot {
 public:
  explicit PluginTextSlot(const std::string& initial) : text_(initial) { Point(); }
  // The caller's text read by the plug-in in place, without a copy; only for
  // a text that nothing the plug-in may set off can change during the call.
  // Setting it gives the slot a text of its own as ever.
  struct Borrowed {};
  PluginTextSlot(const std::string& given, Borrowed) {
    ref_.value = given.c_str();
    ref_.host_slot = this;
  }
  PluginTextSlot(const PluginTextSlot&) = delete;
  PluginTextSlot& operator=(const PluginTextSlot&) = delete;

  dw_text* Ref() { return &ref_; }
  std::string& Text() { return text_; }
  void Set(const char* value) {
    text_ = PluginText(value);
    changed_ = true;
    Point();
  }
  // Hands the text back to the caller's variable when the plug-in set it.
  void GiveBack(std::string& variable) {
    if (changed_) variable = std::move(text_);
  }

 private:
  void Point() {
    ref_.value = text_.c_str();
    ref_.host_slot = this;
  }
  std::string text_;
  dw_text ref_{};
  bool changed_ = false;
};

// Whether the plug-in's table reaches that member and fills it: a table
// built for a shorter interface simply lacks the later members.
template <typename Member>
Member PluginMember(const dw_plugin_table* table, Member dw_plugin_table::*member, size_t offset) {
  if (!table || table->size < offset + sizeof(Member)) return nullptr;
  return table->*member;
}

#define DW_PLUGIN_MEMBER(table, name) PluginMember((table), &dw_plugin_table::name, offsetof(dw_plugin_table, name))

}  // namespace

std::string PluginText(const char* value) {
  std::string out;
  if (!value) return out;
  // A valid character is copied as it is, so the output fills no slower
  // than the input is read: a little over the cap is all that is looked at.
  const std::string_view in(value, strnlen(value, DW_PLUGIN_TEXT_MAX + 4));
  out.reserve(std::min<size_t>(in.size(), DW_PLUGIN_TEXT_MAX));
  size_t i = 0;
  while (i < in.size()) {
    const size_t start = i;
    const std::optional<char32_t> cp = text::DecodeUtf8At(in, i);
    const size_t width = cp ? i - start : 3;  // U+FFFD takes three bytes
    if (out.size() + width > DW_PLUGIN_TEXT_MAX) break;
    if (cp) out.append(in.substr(start, i - start));
    else text::AppendUtf8(out, 0xFFFD);
  }
  return out;
}

PluginObject::PluginObject(void* instance, const dw_plugin_table* table) : instance_(instance), table_(table) {}

PluginObject::~PluginObject() {
  if (auto destroy = DW_PLUGIN_MEMBER(table_, destroy)) {
    GuardedPluginCall call(guardSlot_, PluginCallMember::Destroy);
    destroy(instance_);
  }
}

PluginHost::PluginHost() = default;

// The plug-ins are let go in the reverse of their loading.
PluginHost::~PluginHost() {
  while (!entries_.empty()) entries_.pop_back();
  while (!released_->empty()) released_->pop_back();
}

PluginState* PluginHost::State(int index) {
  if (index < 1 || index > Count()) return nullptr;
  return &entries_[static_cast<size_t>(index - 1)].state;
}

const PluginState* PluginHost::State(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return &entries_[static_cast<size_t>(index - 1)].state;
}

const PluginObject* PluginHost::Object(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return entries_[static_cast<size_t>(index - 1)].object.get();
}

void PluginHost::Add(std::unique_ptr<PluginObject> object, PluginState state) {
  ReleaseLetGo();
  entries_.push_back({std::move(object), std::move(state)});
}

void PluginHost::Truncate(int count) {
  const bool inPluginCall = PluginCallDepth() > 0;
  while (Count() > std::max(count, 0)) {
    std::unique_ptr<PluginObject> object = std::move(entries_.back().object);
    entries_.pop_back();
    if (inPluginCall) released_->push_back(std::move(object));
  }
  if (!inPluginCall) {
    ReleaseLetGo();
    return;
  }
  if (released_->empty() || !app().runtime) return;
  // The loop may be pumped inside that very call (a wait): the objects go
  // only when no plug-in call is on the stack, else at the next change of
  // the table.
  std::weak_ptr<std::vector<std::unique_ptr<PluginObject>>> released = released_;
  app().runtime->Loop().DeferUntilUnwound([released] {
    if (PluginCallDepth() > 0) return;
    if (auto objects = released.lock())
      while (!objects->empty()) objects->pop_back();
  });
}

void PluginHost::ReleaseLetGo() {
  if (PluginCallDepth() > 0) return;
  while (!released_->empty()) released_->pop_back();
}

int PluginHost::Count() const { return static_cast<int>(entries_.size()); }

bool PluginHost::IsActive(int index) const {
  const PluginState* state = State(index);
  return state && state->Active;
}

std::string PluginHost::Name(int index) const {
  const PluginState* state = State(index);
  return state ? state->Name : std::string();
}

PluginCall PluginHost::Enabled(int index, bool flag) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), Enabled) : nullptr;
  if (!member) return PluginCall::Missing;
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::Enabled);
  return member(object->Instance(), flag ? 1 : 0) == 0 ? PluginCall::Done : PluginCall::Failed;
}

PluginCall PluginHost::Initialize(int index, const std::string& path) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), Initialize) : nullptr;
  if (!member) return PluginCall::Missing;
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::Initialize);
  return member(object->Instance(), path.c_str()) == 0 ? PluginCall::Done : PluginCall::Failed;
}

std::optional<std::string> PluginHost::Properties(int index, const std::string& key) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), Properties) : nullptr;
  if (!member) return std::nullopt;
  PluginTextSlot asked(key), answer({});
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::Properties);
  if (member(object->Instance(), asked.Ref(), answer.Ref()) != 0) return std::nullopt;
  return std::move(answer.Text());
}

int PluginHost::processcommand(int index, std::string& command, ScreenHandle& screen) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), processcommand) : nullptr;
  if (!member) return 0;
  PluginTextSlot cmd(command);
  dw_screen_id id = screen.Id();
  int32_t result = 0;
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::processcommand);
  if (member(object->Instance(), cmd.Ref(), &id, &result) != 0) return 0;
  cmd.GiveBack(command);
  // Another screen only when the id names a loaded one.
  if (id != screen.Id() && ScreenHandle(id).Loaded()) screen = ScreenHandle(id);
  return result;
}

void PluginHost::IndicatorClick(int index, std::string& code) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), IndicatorClick) : nullptr;
  if (!member) return;
  PluginTextSlot slot(code);
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::IndicatorClick);
  if (member(object->Instance(), slot.Ref()) == 0) slot.GiveBack(code);
}

std::string PluginHost::returnlabel(int index, std::string& code, std::string& format) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), returnlabel) : nullptr;
  if (!member) return {};
  // A label's part and format are the label text's own, which no command
  // reaches: they are lent, as every plug-in is asked every part.
  PluginTextSlot codeSlot(code, PluginTextSlot::Borrowed{}), formatSlot(format, PluginTextSlot::Borrowed{}), answer({});
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::returnlabel);
  if (member(object->Instance(), codeSlot.Ref(), formatSlot.Ref(), answer.Ref()) != 0) return {};
  codeSlot.GiveBack(code);
  formatSlot.GiveBack(format);
  return std::move(answer.Text());
}

int32_t PluginHost::ReturnSlider(int index, std::string& code) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), ReturnSlider) : nullptr;
  if (!member) return -1;
  PluginTextSlot slot(code);
  int32_t value = -1;
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::ReturnSlider);
  if (member(object->Instance(), slot.Ref(), &value) != 0) return -1;
  slot.GiveBack(code);
  return value;
}

namespace {

using IndicatorMember = int (*)(void*, dw_text*, dw_text*);

std::string AskIndicator(const PluginObject* object, IndicatorMember member, PluginCallMember which,
                         std::string& code) {
  if (!member) return {};
  PluginTextSlot slot(code), answer({});
  GuardedPluginCall call(object->GuardSlot(), which);
  if (member(object->Instance(), slot.Ref(), answer.Ref()) != 0) return {};
  slot.GiveBack(code);
  return std::move(answer.Text());
}

}  // namespace

std::string PluginHost::ReturnIndicator(int index, std::string& code) {
  const PluginObject* object = Object(index);
  return object ? AskIndicator(object, DW_PLUGIN_MEMBER(object->Table(), ReturnIndicator), PluginCallMember::ReturnIndicator, code) : std::string();
}

std::string PluginHost::ReturnIndicatorEx(int index, std::string& code) {
  const PluginObject* object = Object(index);
  return object ? AskIndicator(object, DW_PLUGIN_MEMBER(object->Table(), ReturnIndicatorEx), PluginCallMember::ReturnIndicatorEx, code) : std::string();
}

void PluginHost::SetSlider(int index, std::string& code, int32_t& value, bool& down) {
  const PluginObject* object = Object(index);
  auto member = object ? DW_PLUGIN_MEMBER(object->Table(), SetSlider) : nullptr;
  if (!member) return;
  PluginTextSlot slot(code);
  int32_t newValue = value;
  int flag = down ? 1 : 0;
  GuardedPluginCall call(object->GuardSlot(), PluginCallMember::SetSlider);
  if (member(object->Instance(), slot.Ref(), &newValue, &flag) != 0) return;
  slot.GiveBack(code);
  value = newValue;
  down = flag != 0;
}

// ---- What a plug-in may call back ----
// C code sits between these and the plug-in's caller: nothing may unwind
// through it, so each catches all it calls.

namespace {

void HostSetText(dw_text* t, const char* value) noexcept {
  if (!t || !t->host_slot) return;
  try {
    static_cast<PluginTextSlot*>(t->host_slot)->Set(value);
  } catch (...) {
    // Out of memory: the text stays as it was.
  }
}

void HostLog(const dw_plugin_host*, const char* message) noexcept {
  try {
    SDK().DWlog(PluginText(message));
  } catch (...) {
  }
}

int HostExecute(const dw_plugin_host*, const char* command, int wait) noexcept {
  try {
    SDK().Execute(PluginText(command), wait != 0);
    return 0;
  } catch (const AutomationError& error) {
    return error.Number();
  } catch (...) {
    return kInvalidProcedureCall;
  }
}

long HostGetInfo(const dw_plugin_host*, const char* code, const char* format, char* buffer,
                 unsigned long size) noexcept {
  try {
    const std::string info = SDK().GetInfo(PluginText(code), PluginText(format));
    if (buffer && size > 0) {
      size_t n = std::min<size_t>(info.size(), size - 1);
      // Back to the start of a character the cut would split.
      if (n < info.size())
        while (n > 0 && (static_cast<unsigned char>(info[n]) & 0xC0) == 0x80) --n;
      std::memcpy(buffer, info.data(), n);
      buffer[n] = '\0';
    }
    return static_cast<long>(info.size());
  } catch (...) {
    return -1;
  }
}

const dw_plugin_host kPluginHostCallbacks{
    DW_PLUGIN_ABI, sizeof(dw_plugin_host), HostSetText, HostLog, HostExecute, HostGetInfo, nullptr,
};

}  // namespace

const dw_plugin_host* PluginHostCallbacks() { return &kPluginHostCallbacks; }

#undef DW_PLUGIN_MEMBER

}  // namespace dw
