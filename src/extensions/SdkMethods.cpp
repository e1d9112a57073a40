// The automation object's method table on its own: the command-line client
// encodes its arguments by it and links nothing of the program beside it.
#include "extensions/SdkCalls.h"
#include "shell/Text.h"

namespace dw {

const std::vector<SdkMethod>& SdkMethods() {
  static const std::vector<SdkMethod> methods = {
      {"DWlog", {{"Message", SdkValue::Text}}},
      {"Execute", {{"CMD", SdkValue::Text}, {"Wait", SdkValue::Boolean, true}}},
      {"GetInfo", {{"lbl", SdkValue::Text}, {"Fmt", SdkValue::Text, true}}, SdkResultType::Text},
      {"GetInd", {{"IND", SdkValue::Text}, {"SCR", SdkValue::Text, true}}, SdkResultType::Text, 1},
      {"MixerCount", {}, SdkResultType::Int16},
      {"MixerName", {{"N", SdkValue::Int16}}, SdkResultType::Text},
      {"MixerVol", {{"N", SdkValue::Int16}}, SdkResultType::Int32},
      {"Errscrn",
       {{"sTitle", SdkValue::Text}, {"sSubject", SdkValue::Text}, {"sErrMsg", SdkValue::Text}, {"iTime", SdkValue::Int16}}},
  };
  return methods;
}

const SdkMethod* FindSdkMethod(std::string_view name) {
  for (const SdkMethod& method : SdkMethods())
    if (text::IEquals(method.name, name)) return &method;
  return nullptr;
}

}  // namespace dw
