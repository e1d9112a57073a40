#include "command/Exec.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "command/CommandText.h"
#include "command/EventNames.h"
#include "command/ExecTable.h"
#include "command/Variables.h"
#include "command/HandlerStages.h"
#include "platform/Runtime.h"
#include "platform/loop/StopSignals.h"
#include "platform/forms/TimerControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// Commands that keep rewriting themselves, and queues that keep refilling
// themselves, end at these bounds instead of holding the program.
constexpr int kMaxRestarts = 100;
constexpr int kMaxDrained = 10000;
constexpr int kMaxPluginFeeds = 100;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The dispatcher's trace line: what & Busy & ", " & screen & ", " & text &
// ", " & Repeat. Callers build it only while the log is on.
std::string TraceLine(std::string_view what, bool busy, std::string_view screen, std::string_view text,
                      bool repeat) {
  std::string line;
  line.reserve(what.size() + screen.size() + text.size() + 20);
  line.append(what).append(TrueFalse(busy)).append(", ").append(screen).append(", ");
  line.append(text).append(", ").append(TrueFalse(repeat));
  return line;
}

const std::string& TagOf(const ScreenHandle& screen) {
  static const std::string kNone;
  const SkinForm* f = screen.Get();
  return f ? f->Tag : kNone;
}

// Whether a text given for onlyOn alone may run now: always for a text
// given for no screen in particular.
bool ShownNow(const ScreenHandle& onlyOn, std::string_view text) {
  if (!onlyOn) return true;
  const ScreenHandle shown = CurrentScreenHandle();
  if (shown == onlyOn) return true;
  const SkinForm* meant = onlyOn.Get();
  WriteDebugLog("Exec: " + cmdtext::MaskWrapped(text) + " was given by " + (meant ? meant->Tag : "a closed screen") +
                " for itself; " + (shown ? shown.Get()->Tag : std::string("no screen")) +
                " is shown now, so it is left out");
  return false;
}

// A command holds its screen's heartbeat off while it runs. The heartbeat
// then goes on at its old rhythm: commands that come faster than it beats
// (a script on the bus, a serial device) must not hold it off for good.
void SetHeartbeat(const ScreenHandle& screen, bool on) {
  SkinForm* f = screen.Get();
  if (f && f->TimerUpdate) Step("Exec", [&] { on ? f->TimerUpdate->Resume() : f->TimerUpdate->SetEnabled(false); });
}

// Notes which plug-in handles which command for as long as it runs; a
// handling inside another (a nested call) restores the outer one after.
class PluginHandlingScope {
 public:
  PluginHandlingScope(CommandState& cs, std::string plugin, const std::string& command, RewriteCount& behind)
      : cs_(cs),
        outer_(std::exchange(cs.HandledByPlugin, CommandState::PluginHandling{std::move(plugin), command, &behind})) {}
  ~PluginHandlingScope() { cs_.HandledByPlugin = std::move(outer_); }
  PluginHandlingScope(const PluginHandlingScope&) = delete;
  PluginHandlingScope& operator=(const PluginHandlingScope&) = delete;

 private:
  CommandState& cs_;
  std::optional<CommandState::PluginHandling> outer_;
};

// Where one command goes next.
enum class Next { CommandStart, ExitTest, SemicolonTest, ExitPath, Drain, Leave };

// One Exec call that found the dispatcher idle. Its working state lives
// here, not in the program-wide state, so a handler that clears Busy on
// purpose (suspending) may run a whole Exec call inside this one.
class ExecCall {
 public:
  ExecCall(std::string command, ScreenHandle screen, bool& repeat)
      : cs_(app().command), text_(std::move(command)), screen_(std::move(screen)), repeat_(repeat) {}

  void Run() {
    cs_.Busy = true;
    ResolveScreen();
    Next next = text_.empty() ? Next::Drain : Prelude();
    while (next != Next::Leave) next = Go(next);
    Leave();
  }

  // Should anything escape the guarded steps, the dispatcher must not stay
  // busy for good, nor the working screen without its heartbeat.
  ~ExecCall() {
    if (!left_) {
      cs_.Busy = false;
      SetHeartbeat(screen_, true);
    }
  }

 private:
  Next Go(Next next) {
    switch (next) {
      case Next::CommandStart: return CommandStart();
      case Next::ExitTest: return ExitTest();
      case Next::SemicolonTest: return SemicolonTest();
      case Next::ExitPath: return ExitPath();
      case Next::Drain: return Drain();
      case Next::Leave: break;
    }
    return Next::Leave;
  }

  // The text Exec was given (never a queued one): the ">>" cut and the
  // prelude.
  Next Prelude() {
    if (const size_t cut = text_.find(">>"); cut != std::string::npos) {
      text_.resize(cut);
      text_ += '"';
    }
    const std::string_view afterFirst = std::string_view(text_).substr(cmdtext::FirstCharLength(text_));
    if (!text::IStartsWith(afterFirst, "on") && !text::IStartsWith(afterFirst, "setlabel")) {
      if (cs_.SeekBusy) {
        cs_.SeekBusy = false;
        if (app().runtime) Step("Exec", [] { app().runtime->Loop().DoEvents(); });
      }
      if (cs_.PresetSearch && text_ != "\"next\"") StepCall("Exec", cs_.Hooks.StopRadioScan);
    }
    if (cs_.ListMoveMode && !KeepsListMoveMode()) cs_.ListMoveMode = false;
    if (TagOf(screen_) == "mappoint_gps.skin") StepCall("Exec", cs_.Hooks.ResetMapIdleCounter);
    ResolveScreen();
    return Next::CommandStart;
  }

  // "up" and "down" (any case, or any part of "UP, DOWN") keep the list
  // move mode on.
  bool KeepsListMoveMode() const {
    if (text::CharCount(text_) < 2) return false;
    std::string inner = text_;
    cmdtext::StripWrapper(inner);
    return text::ToUpper("UP, DOWN").find(text::ToUpper(inner)) != std::string::npos;
  }

  // Every queued or restarted text begins here.
  Next CommandStart() {
    if (DebugLogOn())
      WriteDebugLog(TraceLine("Que Exec: ", cs_.Busy, TagOf(screen_), cmdtext::MaskWrapped(text_), repeat_));
    cmdtext::StripWrapper(text_);
    cmdtext::SplitChain(text_, cs_.CommandQueue, rewrites_);
    if (rewrites_.pluginFeeds) {
      // A chain that fed itself too long is over: what is left of it too.
      if (rewrites_.pluginFeeds->dropped) return Next::Drain;
      ++rewrites_.pluginFeeds->runs;
    }
    NoteKeyboardCommand();
    Step("Exec", [&] { ExpandVariables(text_); });
    EventTest();
    bool kept = true;
    if (!cs_.ExecTable.empty()) {
      const std::string tag = TagOf(screen_);
      Step("Exec", [&] { kept = ApplyExecTable(text_, tag, rewrites_); });
    }
    ResolveScreen();
    if (!kept) return Next::Drain;
    // An event that nothing turned into another text ends here.
    if (!eventMarker_.empty() && eventMarker_ == text::ToLower(text_)) return Next::Drain;
    if (!repeat_ && !text_.empty() && text_.front() == '!') {
      repeat_ = true;
      text_.erase(0, 1);
    }
    if (std::optional<Next> taken = PluginStage()) return *taken;
    if (!text_.starts_with("car2pc;") && DebugLogOn()) WriteDebugLog("Executing: " + cmdtext::MaskBare(text_));
    cs_.VideoWindow = 0;
    if (const auto& hook = cs_.Hooks.VideoWindow) Step("Exec", [&] { cs_.VideoWindow = hook(); });
    return Next::ExitTest;
  }

  // "osktocmd;..." and "numosktocmd;..." tell the keyboard's "enter" which
  // command to run with the typed text.
  void NoteKeyboardCommand() {
    if (text::IStartsWith(text_, "osktocmd"))
      cs_.OSKTarget = "!" + text_.substr(std::min<size_t>(9, text_.size()));
    else if (text::IStartsWith(text_, "numosktocmd"))
      cs_.OSKTarget = "!" + text_.substr(std::min<size_t>(12, text_.size()));
  }

  // An event is handed to every active plug-in; their answers do not count.
  void EventTest() {
    eventMarker_.clear();
    if (!IsEventName(text_)) return;
    eventMarker_ = text::ToLower(text_);
    PluginTable* plugins = cs_.Plugins.get();
    for (int i = 1; plugins && i <= plugins->Count(); ++i) {
      if (!PluginActive(*plugins, i)) continue;
      Step("Exec", [&] {
        const PluginHandlingScope handling(cs_, plugins->Name(i), text_, rewrites_);
        plugins->processcommand(i, text_, screen_);
      });
      ResolveScreen();
    }
  }

  // The plug-ins may take the command over: nullopt when none did.
  std::optional<Next> PluginStage() {
    PluginTable* plugins = cs_.Plugins.get();
    for (int i = 1; plugins && i <= plugins->Count(); ++i) {
      if (!PluginActive(*plugins, i)) continue;
      int answer = 0;
      // A plug-in that fails has answered nothing.
      if (!Step("Exec", [&] {
            const PluginHandlingScope handling(cs_, plugins->Name(i), text_, rewrites_);
            answer = plugins->processcommand(i, text_, screen_);
          }))
        answer = 0;
      ResolveScreen();
      switch (answer) {
        case 1: return Next::ExitPath;
        case 2: return Next::Drain;
        case 3:
          text_ = text::Quoted(text_);
          return Restart(Next::CommandStart);
        default: break;
      }
    }
    return std::nullopt;
  }

  static bool PluginActive(PluginTable& plugins, int index) {
    bool active = false;
    Step("Exec", [&] { active = plugins.IsActive(index); });
    return active;
  }

  // H1 and the one-word stage.
  Next ExitTest() {
    const std::string lower = text::ToLower(text_);
    if (lower == "exit" || lower == "cancel" || lower == "esc") return Next::ExitPath;
    const StageResult result = ExecSimpleCommand(text_, screen_, repeat_);
    ResolveScreen();
    switch (result) {
      case StageResult::ExitPath: return Next::ExitPath;
      case StageResult::Done: return Next::Drain;
      case StageResult::Rerun: return Restart(Next::ExitTest);
      case StageResult::Restart: return Restart(Next::CommandStart);
      case StageResult::None: break;
    }
    return Next::SemicolonTest;
  }

  // The ";" commands, else the own words and the end of the chain.
  Next SemicolonTest() {
    if (text_.find(';') != std::string::npos) {
      const StageResult result = ExecArgsCommand(text_, screen_, repeat_);
      ResolveScreen();
      switch (result) {
        case StageResult::ExitPath: return Next::ExitPath;
        case StageResult::Rerun: return Restart(Next::ExitTest);
        case StageResult::Restart: return Restart(Next::CommandStart);
        default: return Next::Drain;
      }
    }
    const std::optional<StageResult> result = ExecOwnWord(text_, screen_, repeat_);
    ResolveScreen();
    if (!result) {
      EndOfChain(text_, screen_, repeat_);
      ResolveScreen();
      return Next::Drain;
    }
    switch (*result) {
      case StageResult::ExitPath: return Next::ExitPath;
      case StageResult::Rerun: return Restart(Next::ExitTest);
      default: return Next::Drain;
    }
  }

  // Going back into the stages from the exit path counts as a restart: a
  // word that keeps answering ExitPath could otherwise circle for ever.
  Next ExitPath() {
    const ExitPathNext next = TakeExitPath(text_, screen_, repeat_);
    ResolveScreen();
    switch (next) {
      case ExitPathNext::ExitTest: return Restart(Next::ExitTest);
      case ExitPathNext::SemicolonTest: return Restart(Next::SemicolonTest);
      case ExitPathNext::Drain: break;
    }
    return Next::Drain;
  }

  Next Restart(Next to) {
    if (++restarts_ <= kMaxRestarts) return to;
    WriteDebugLog("ERROR: Exec: a command restarted more than " + std::to_string(kMaxRestarts) +
                  " times; it ends here");
    return Next::Drain;
  }

  // The next queued text, run with the current screen.
  Next Drain() {
    if (cs_.CommandQueue.Empty()) {
      cs_.Busy = false;
      return Next::Leave;
    }
    // A stop signal leaves the rest of the queue to the shutdown.
    if (platform::StopRequested()) {
      cs_.Busy = false;
      return Next::Leave;
    }
    if (++drained_ > kMaxDrained) {
      WriteDebugLog("ERROR: Exec: more than " + std::to_string(kMaxDrained) +
                    " commands in one run; the rest waits for the next heartbeat");
      cs_.Busy = false;
      return Next::Leave;
    }
    CommandQueue::Entry next = cs_.CommandQueue.TakeFirstEntry();
    if (!ShownNow(next.onlyOn, next.text)) return Next::Drain;
    text_ = std::move(next.text);
    rewrites_ = std::move(next.rewrites);
    repeat_ = false;
    restarts_ = 0;
    ResolveScreen();
    FollowCurrentScreen();
    return Next::CommandStart;
  }

  // A queued text runs with the screen shown now, not the one that queued
  // it; the heartbeat that is off moves along.
  void FollowCurrentScreen() {
    const std::string& current = app().screen.CurScreen;
    if (TagOf(screen_) == current) return;
    const int slot = FindScreen(current);
    if (slot < 0) return;
    const ScreenHandle next = app().screen.Screens[static_cast<size_t>(slot)];
    SetHeartbeat(screen_, true);
    screen_ = next;
    SetHeartbeat(screen_, false);
  }

  void Leave() {
    SetHeartbeat(screen_, true);
    for (const ScreenHandle& paused : std::exchange(cs_.PausedHeartbeats, {})) SetHeartbeat(paused, true);
    if (app().shell.usevoicecontrol) StepCall("Exec", cs_.Hooks.UpdateVoiceControl);
    if (DebugLogOn())
      WriteDebugLog(TraceLine("Leave Exec: ", cs_.Busy, TagOf(screen_), cmdtext::MaskBare(text_), repeat_));
    left_ = true;
  }

  // A stage may have unloaded the working screen: the main menu stands in.
  void ResolveScreen() {
    if (screen_.Get()) return;
    const auto& screens = app().screen.Screens;
    if (!screens.empty() && screens.front().Get()) screen_ = screens.front();
  }

  CommandState& cs_;
  std::string text_;
  ScreenHandle screen_;
  bool& repeat_;
  std::string eventMarker_;  // the lower-cased event, or empty
  int restarts_ = 0;
  // The exec-table rewrites behind the text (see ApplyExecTable).
  RewriteCount rewrites_;
  int drained_ = 0;
  bool left_ = false;
};

}  // namespace

void Exec(std::string Command, ScreenHandle Screen, bool& Repeat) {
  CommandState& cs = app().command;
  if (cs.Hooks.FinishStartup) cs.Hooks.FinishStartup();
  if (DebugLogOn())
    WriteDebugLog(TraceLine("Enter Exec: ", cs.Busy, TagOf(Screen), cmdtext::MaskWrapped(Command), Repeat));
  SetHeartbeat(Screen, false);
  if (cs.Busy) {
    if (!Command.empty()) {
      if (DebugLogOn()) WriteDebugLog("Queued: " + cmdtext::MaskWrapped(Command));
      cs.CommandQueue.Add(std::move(Command));
    }
    auto& paused = cs.PausedHeartbeats;
    if (std::find(paused.begin(), paused.end(), Screen) == paused.end()) paused.push_back(Screen);
    return;
  }
  ExecCall(std::move(Command), Screen, Repeat).Run();
}

void Exec(std::string Command, ScreenHandle Screen) {
  bool repeat = false;
  Exec(std::move(Command), Screen, repeat);
}

bool QueueFromPluginHandling(const std::string& Command) {
  CommandState& cs = app().command;
  if (!cs.HandledByPlugin || !cs.HandledByPlugin->behind) return false;
  RewriteCount& handled = *cs.HandledByPlugin->behind;
  if (!handled.pluginFeeds) handled.pluginFeeds = std::make_shared<PluginFeedFamily>();
  PluginFeedFamily& feeds = *handled.pluginFeeds;
  if (feeds.runs >= kMaxPluginFeeds) {
    if (!std::exchange(feeds.dropped, true))
      WriteDebugLog("ERROR: Exec: plug-in " + cs.HandledByPlugin->plugin + " runs \"" + cmdtext::MaskBare(Command) +
                    "\" from its handling of \"" + cmdtext::MaskBare(cs.HandledByPlugin->command) + "\", run " +
                    std::to_string(feeds.runs) + " of commands that feed themselves; it ends here");
    return true;
  }
  std::string quoted = text::Quoted(Command);
  if (DebugLogOn()) WriteDebugLog("Queued: " + cmdtext::MaskWrapped(quoted));
  cs.CommandQueue.Add(std::move(quoted), handled);
  return true;
}

void ExecOnlyOn(std::string Command, ScreenHandle Screen) {
  CommandState& cs = app().command;
  if (!cs.Busy) {
    if (ShownNow(Screen, Command)) Exec(std::move(Command), Screen);
    return;
  }
  if (DebugLogOn()) WriteDebugLog("Queued for " + TagOf(Screen) + " alone: " + cmdtext::MaskWrapped(Command));
  cs.CommandQueue.AddOnlyOn(std::move(Command), Screen);
}

}  // namespace dw
