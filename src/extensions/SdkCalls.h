#pragma once
// The automation object as other programs reach it over the local bus: a
// call packet names a method (any letter case) and carries its arguments,
// texts as they are, Booleans and numbers as 4-byte number fields; one
// reply answers it, with status 0 and the result, or the error number and
// its text. The method table is shared with the command-line client, which
// encodes its arguments by it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus/BusPacket.h"

namespace dw {

enum class SdkValue { Text, Boolean, Int16 };
enum class SdkResultType { None, Text, Int16, Int32 };

struct SdkParameter {
  const char* name;
  SdkValue type;
  // Left out by the caller: "" or false.
  bool optional = false;
};

struct SdkMethod {
  const char* name;
  std::vector<SdkParameter> parameters;
  SdkResultType result = SdkResultType::None;
  // The parameter whose value after the call goes back to the caller (the
  // screen name GetInd fills in); -1 none.
  int handedBack = -1;
};

// The eight methods in their order.
const std::vector<SdkMethod>& SdkMethods();
// The method of that name in any letter case; nullptr when there is none.
const SdkMethod* FindSdkMethod(std::string_view name);

// Runs one call and answers it through reply exactly once: at once, or for
// a timed error screen when its time has run out. A call that names no
// method, lacks an argument, has one too many or a number field not 4 bytes
// long is answered 5, a number beyond 16 bits 6; each with one line.
void ServeSdkCall(const platform::BusPacket& call, std::function<void(const platform::BusPacket& reply)> reply);

}  // namespace dw
