#pragma once
// Calls a function of an outside library by name. A 64-bit process cannot
// pass texts as 32-bit values the way the callers' libraries expect, so a
// function is only called when its typed signature was registered first
// (the radio back ends register theirs); the library is not even opened for
// any other name.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/Numbers.h"

namespace dw {

// Calls the function at symbol with the caller's arguments (texts as the
// callers keep them: numbers are texts that read as numbers).
using DllInvoker = std::function<int32_t(void* symbol, const std::vector<std::string>& args)>;

// Registers how to call the function of that name (in any library).
void RegisterDllFunction(const std::string& function, DllInvoker invoker);
void ClearDllFunctions();

// The function's 32-bit result, or 0 when the function is not registered, or
// the library or the function cannot be found. A library once opened stays
// open (it may keep state between calls) and is shared by later calls.
int32_t CallDllFunction(const std::string& library, const std::string& function,
                        const std::vector<std::string>& args);

namespace dll_detail {

// An argument as a 32-bit number: rounded, 0 when it is not a number or
// does not fit.
inline int32_t Number(const std::string& text) {
  const auto value = num::StrictNumber(text);
  return value ? num::ToInt32(*value).value_or(0) : 0;
}

template <typename T>
T Argument(const std::vector<std::string>& args, size_t i) {
  static const std::string empty;
  const std::string& text = i < args.size() ? args[i] : empty;
  if constexpr (std::is_same_v<T, const char*>) {
    return text.c_str();  // the caller's list outlives the call
  } else {
    static_assert(std::is_same_v<T, int32_t>, "outside functions take 32-bit numbers and texts");
    return Number(text);
  }
}

template <typename Signature>
struct Invoker;

template <typename... A>
struct Invoker<int32_t(A...)> {
  static int32_t Call(void* symbol, const std::vector<std::string>& args) {
    auto* fn = reinterpret_cast<int32_t (*)(A...)>(symbol);
    return CallWith(fn, args, std::index_sequence_for<A...>{});
  }
  template <size_t... I>
  static int32_t CallWith(int32_t (*fn)(A...), const std::vector<std::string>& args, std::index_sequence<I...>) {
    return fn(Argument<A>(args, I)...);
  }
};

}  // namespace dll_detail

// The invoker of a C function of that signature: parameters int32_t (a
// number) or const char* (a zero-terminated text), result int32_t.
template <typename Signature>
DllInvoker TypedDllFunction() {
  return &dll_detail::Invoker<Signature>::Call;
}

}  // namespace dw
