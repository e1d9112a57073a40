// The commands a screen's Flash movies send: some ask the screen for data
// and get the answer as a variable on the asking movie, "waitexec" waits
// for the command queue, and every other one is a command of the command
// language, queued, or held and released like a skin button.
#include <chrono>
#include <string>
#include <string_view>

#include "command/Exec.h"
#include "draw/Flash.h"
#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "screen/ItemFields.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr std::string_view kStep = "SF_FlashCommand";
constexpr int kRepeatTick = 3;
// "waitexec" looks at the queue this often, and gives up after this long.
constexpr std::chrono::milliseconds kWaitSlice{10};
constexpr std::chrono::seconds kMostWait{10};

// Movies escape what their command call cannot carry. Each replacement runs
// once over the text the one before left, in this order.
constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
    {"%24", "$"}, {"%25", "%"}, {"%7c", "|"}, {"%3e", ">"}, {"%3c", "<"},  {"%5b", "["},
    {"%5d", "]"}, {"%7b", "{"}, {"%7d", "}"}, {"%5c", "\\"}, {"%20", " "}, {"@@", "!"},
};

std::string Unescaped(std::string text) {
  for (const auto& [escape, plain] : kEscapes) text = items::ReplaceAllNoCase(text, escape, plain);
  return text;
}

std::string InQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += '\r';
    out += items[i];
  }
  return out;
}

}  // namespace

void SkinForm::MovieFlashCommand(int Index, std::string& CommandName, std::string& Parameter) {
  Parts& parts = *parts_;
  CommandName = Unescaped(std::move(CommandName));
  if (parts.AnswerMovie(Index, text::ToLower(CommandName), Parameter)) return;

  const std::string how = text::ToLower(Parameter);
  if (how == "asrepeat") CommandName = "!" + CommandName;
  if (how == "buttondown") {
    // Held like a skin button: the heartbeat repeats a repeatable command.
    parts.RepeatTicks = 0;
    parts.TouchActive = true;
    parts.PressedCommand = InQuotes(CommandName);
    return;
  }
  if (how == "buttonup") {
    parts.TouchActive = false;
    // Once the heartbeat has begun repeating, the release runs nothing more.
    if (parts.RepeatTicks < kRepeatTick && !parts.PressedCommand.empty()) {
      const std::string pressed = parts.PressedCommand;
      Step(kStep, [&] { Exec(pressed, self_); });
    }
    parts.PressedCommand.clear();
    parts.RepeatTicks = 0;
    return;
  }
  app().command.CommandQueue.Add(InQuotes(CommandName));
}

bool SkinForm::Parts::AnswerMovie(int Index, const std::string& command, const std::string& Parameter) {
  auto reply = [&](const std::string& name, auto value) {
    // The answer goes to the asking movie only.
    if (Flash* movie = Movie(Index)) Step(kStep, [&] { movie->SetVar(name, value()); });
    return true;
  };
  auto items = [&](TouchList* list) { return [list] { return list ? list->GetList() : std::string(); }; };
  auto position = [&](TouchList* list) {
    return [list] { return list ? std::to_string(int64_t{list->Value()} + 1) : std::string(); };
  };
  if (command == "getpl") return reply("CUSTOMPL", items(owner.PL));
  if (command == "getdl") return reply("CUSTOMDL", items(owner.DL));
  if (command == "getpb") return reply("CUSTOMPB", items(owner.PB));
  if (command == "getcl") return reply("CUSTOMCL", items(owner.CL));
  if (command == "getplpos") return reply("PLPOS", position(owner.PL));
  if (command == "getdlpos") return reply("DLPOS", position(owner.DL));
  if (command == "getpbpos") return reply("PBPOS", position(owner.PB));
  if (command == "getclpos") return reply("CLPOS", position(owner.CL));
  if (command == "getvols") return reply("MIXERVOLS", [] { return app().mixer.MixerVols; });
  if (command == "getplpaths") return reply("PLPATHS", [] { return Joined(app().player.PlaylistPaths); });
  if (command == "getind") {
    return reply(text::ToUpper(Parameter), [&] {
      const auto& state = app().screen.Hooks.GetIndicatorState;
      return state ? state(Parameter, owner.self_) : std::string();
    });
  }
  if (command == "getlabel") {
    return reply(text::ToUpper(Parameter), [&] {
      const auto& label = app().command.Hooks.LabelText;
      return label ? label(Parameter, "") : std::string();
    });
  }
  if (command == "waitexec") {
    WaitExec();
    return true;
  }
  return false;
}

void SkinForm::Parts::WaitExec() {
  // Beneath a running dispatcher the queue cannot drain before this returns.
  if (app().command.Busy || !app().runtime) return;
  platform::EventLoop& loop = app().runtime->Loop();
  // A screen unloaded during the wait is freed only after it.
  platform::EventLoop::Scope scope(loop);
  const platform::SteadyTime end = loop.Now() + kMostWait;
  while (!app().command.CommandQueue.Empty()) {
    if (loop.Now() >= end) {
      WriteDebugLog("WARNING! SF_FlashCommand: waitexec gave up after 10 s; " +
                    std::to_string(app().command.CommandQueue.Count()) + " commands still wait in the queue");
      return;
    }
    loop.PumpFor(kWaitSlice, kWaitSlice);
  }
}

}  // namespace dw
