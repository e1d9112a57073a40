#pragma once
// Opening an outside library on first use instead of linking it: a linked
// library and its whole dependency tree are mapped and relocated at every
// start of the program, before the first line of main runs.
#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace dw::platform {

// The first of names (run-time names, newest first) that opens; null when
// none does, with the reason in *error ("<what> could not be opened: ...").
void* OpenFirstLibrary(std::initializer_list<const char*> names, const std::string& what, std::string* error);

// Points slot at the library's function `name`; false, with the reason in
// *error, when the library lacks it.
template <typename F>
bool BindFunction(void* library, const char* name, F& slot, const std::string& what, std::string* error) {
  slot = reinterpret_cast<F>(::dlsym(library, name));
  if (!slot && error) *error = what + " lacks " + name;
  return slot != nullptr;
}

}  // namespace dw::platform
