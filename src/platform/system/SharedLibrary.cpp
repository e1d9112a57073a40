/*
 * Tries the names in order; RTLD_NOW makes a library with unresolved functions fail here instead
 * of at a later call.
 */
#include "platform/system/SharedLibrary.h"

namespace dw::platform {

void* OpenFirstLibrary(std::initializer_list<const char*> names, const std::string& what, std::string* error) {
  for (const char* name : names)
    if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  // Tells only of the last name tried.
  const char* why = ::dlerror();
  if (error) *error = what + " could not be opened: " + (why ? why : "not found");
  return nullptr;
}

}  // namespace dw::platform
