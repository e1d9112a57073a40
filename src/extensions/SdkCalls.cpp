/*
 * Answers one bus call to the automation object. ServeSdkCall finds the method's table entry, has
 * ReadArguments check the packet's fields against that entry, and passes the result to RunMethod,
 * which calls the matching SDK member and replies. A refused call gets its error reply before any
 * SDK code runs. An AutomationError thrown by the SDK becomes an error reply too, in ServeSdkCall
 * or, for GetInd, in RunMethod itself.
 */
#include "extensions/SdkCalls.h"

#include <limits>
#include <optional>

#include "extensions/SDK.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A call's arguments after their checks, defaults filled in.
struct SdkArguments {
  // Both lists are as long as the method's parameter list, so a parameter's position indexes
  // either one; the slot in the list of the other type stays "" or 0.
  std::vector<std::string> texts;
  std::vector<int32_t> numbers;  // Booleans 0 or 1, numbers as given
};

// Why a call is refused: the error number and the line that says so.
struct SdkRefusal {
  int32_t number;
  std::string why;
};

std::optional<SdkRefusal> ReadArguments(const SdkMethod& method, const platform::BusPacket& call, SdkArguments& out) {
  const auto& parameters = method.parameters;
  // Tested before the loop, which walks the parameters and would never look at a surplus field.
  if (call.fields.size() > parameters.size())
    return SdkRefusal{kInvalidProcedureCall, std::to_string(call.fields.size()) + " arguments, " + method.name +
                                                 " takes at most " + std::to_string(parameters.size())};
  out.texts.assign(parameters.size(), std::string());
  out.numbers.assign(parameters.size(), 0);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const SdkParameter& p = parameters[i];
    if (i >= call.fields.size()) {
      // The slot keeps its default: Execute sent with one field leaves numbers[1] at 0, so Wait is
      // false.
      if (p.optional) continue;
      return SdkRefusal{kInvalidProcedureCall, std::string("the argument ") + p.name + " is missing"};
    }
    const std::string& field = call.fields[i];
    if (p.type == SdkValue::Text) {
      out.texts[i] = field;
      continue;
    }
    const std::optional<int32_t> number = platform::NumberFromField(field);
    if (!number)
      return SdkRefusal{kInvalidProcedureCall, std::string("the argument ") + p.name + " is a field of " +
                                                   std::to_string(field.size()) + " bytes, not a 4-byte number"};
    if (p.type == SdkValue::Boolean) {
      // Any nonzero number counts as true, so 2 is stored as 1.
      out.numbers[i] = *number != 0;
    } else {
      // Keeps the later narrowing to int16_t lossless: 32767 passes, 32768 is refused as an
      // overflow.
      if (*number < std::numeric_limits<int16_t>::min() || *number > std::numeric_limits<int16_t>::max())
        return SdkRefusal{kOverflow, std::string("the argument ") + p.name + " is " + std::to_string(*number) +
                                         ", beyond -32768 to 32767"};
      out.numbers[i] = *number;
    }
  }
  return std::nullopt;
}

platform::BusPacket ErrorReply(int32_t number) { return platform::MakeReply(number, AutomationErrorText(number)); }

// Runs the method on the arguments; the reply goes out through reply.
void RunMethod(const SdkMethod& method, SdkArguments& a,
               const std::function<void(const platform::BusPacket&)>& reply) {
  SDK sdk;
  auto i16 = [&](std::size_t i) { return static_cast<int16_t>(a.numbers[i]); };
  // The table's own spelling, not the caller's, so the exact comparisons below hold for a title in
  // any letter case.
  const std::string name = method.name;
  std::string result;
  if (name == "DWlog") {
    sdk.DWlog(a.texts[0]);
  } else if (name == "Execute") {
    sdk.Execute(a.texts[0], a.numbers[1] != 0);
  } else if (name == "GetInfo") {
    result = sdk.GetInfo(a.texts[0], a.texts[1]);
  } else if (name == "GetInd") {
    // The screen name goes back even when the look-up fails.
    try {
      result = sdk.GetInd(a.texts[0], a.texts[1]);
    } catch (const AutomationError& e) {
      // Replies here because the handler in ServeSdkCall has no access to the arguments and would
      // drop the screen name.
      reply(platform::MakeReply(e.Number(), e.what(), {a.texts[1]}));
      return;
    }
  } else if (name == "MixerCount") {
    result = platform::NumberField(sdk.MixerCount());
  } else if (name == "MixerName") {
    result = sdk.MixerName(i16(0));
  } else if (name == "MixerVol") {
    result = platform::NumberField(sdk.MixerVol(i16(0)));
  } else if (name == "Errscrn") {
    // The callback holds its own copy of reply, since it may run after this call has returned.
    // Returning here skips the common reply below, which would answer a second time.
    sdk.Errscrn(a.texts[0], a.texts[1], a.texts[2], i16(3), [reply] { reply(platform::MakeReply(0, "")); });
    return;
  }
  std::vector<std::string> back;
  // For GetInd handedBack is 1, so texts[1] is read after the call and carries what the SDK left
  // there.
  if (method.handedBack >= 0) back.push_back(a.texts[static_cast<std::size_t>(method.handedBack)]);
  reply(platform::MakeReply(0, result, std::move(back)));
}

}  // namespace

void ServeSdkCall(const platform::BusPacket& call, std::function<void(const platform::BusPacket& reply)> reply) {
  const SdkMethod* method = FindSdkMethod(call.title);
  if (!method) {
    WriteDebugLog("ERROR: SDK: a call of the unknown method \"" + platform::QuotedForLog(call.title) +
                  "\"; answered error 5");
    reply(ErrorReply(kInvalidProcedureCall));
    return;
  }
  SdkArguments arguments;
  if (const auto refused = ReadArguments(*method, call, arguments)) {
    WriteDebugLog("ERROR: SDK: " + std::string(method->name) + ": " + refused->why + "; answered error " +
                  std::to_string(refused->number));
    reply(ErrorReply(refused->number));
    return;
  }
  try {
    RunMethod(*method, arguments, reply);
  } catch (const AutomationError& e) {
    reply(ErrorReply(e.Number()));
  }
}

}  // namespace dw
