/*
 * Calls a shared library's function by name through an invoker registered for that name
 * beforehand. The invoker gets the symbol's address and the text arguments, and its result is
 * returned.
 */
#include "shell/CallDllFunction.h"

#include <dlfcn.h>

#include <map>

namespace dw {
namespace {

std::map<std::string, DllInvoker>& Registered() {
  static std::map<std::string, DllInvoker> functions;
  return functions;
}

// Libraries opened so far, by the name the caller gave.
std::map<std::string, void*>& Opened() {
  static std::map<std::string, void*> libraries;
  return libraries;
}

void* Library(const std::string& name) {
  auto& opened = Opened();
  if (auto it = opened.find(name); it != opened.end()) return it->second;
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Only a successful open is remembered, so a failed one is tried again at the next call.
  if (handle) opened.emplace(name, handle);
  return handle;
}

}  // namespace

void RegisterDllFunction(const std::string& function, DllInvoker invoker) {
  Registered()[function] = std::move(invoker);
}

void ClearDllFunctions() { Registered().clear(); }

int32_t CallDllFunction(const std::string& library, const std::string& function,
                        const std::vector<std::string>& args) {
  const auto registered = Registered().find(function);
  // An unregistered function is refused before its library is loaded. The 0 cannot be told from a
  // function's own 0.
  if (registered == Registered().end() || library.empty()) return 0;
  void* handle = Library(library);
  if (!handle) return 0;
  void* symbol = ::dlsym(handle, function.c_str());
  if (!symbol) return 0;
  return registered->second(symbol, args);
}

}  // namespace dw
